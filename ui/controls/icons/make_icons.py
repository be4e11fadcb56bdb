#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the program's icon, a gray pencil cup holding two pencils, a ruler and a paint brush,
as 16-colour XPM pixel art in 48 x 48, 32 x 32 and 16 x 16 pixels.

The picture is described once on a 48-unit grid and rasterised at each size, the outlines one
output pixel wide. Run it from anywhere; it rewrites grass_icon_16.xpm, _32.xpm and _48.xpm
beside itself.
"""

import math
import os

# The 16 colours of the classic VGA palette, and "None" for the transparent background.
PALETTE = {
    ".": "None",
    "k": "#000000",  # black
    "m": "#800000",  # maroon
    "g": "#008000",  # green
    "o": "#808000",  # olive
    "n": "#000080",  # navy
    "p": "#800080",  # purple
    "t": "#008080",  # teal
    "s": "#C0C0C0",  # silver
    "d": "#808080",  # gray
    "r": "#FF0000",  # red
    "l": "#00FF00",  # lime
    "y": "#FFFF00",  # yellow
    "b": "#0000FF",  # blue
    "f": "#FF00FF",  # fuchsia
    "a": "#00FFFF",  # aqua
    "w": "#FFFFFF",  # white
}


def dist_to_segment(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    length2 = vx * vx + vy * vy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / length2))
    cx, cy = ax + t * vx, ay + t * vy
    return math.hypot(px - cx, py - cy)


def inside_polygon(px, py, points):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


class Picture:
    def __init__(self, size):
        self.size = size
        self.scale = size / 48.0
        self.pixels = [["." for _ in range(size)] for _ in range(size)]

    def _each(self, test, colour):
        for y in range(self.size):
            for x in range(self.size):
                # The pixel centre, in grid units.
                ux, uy = (x + 0.5) / self.scale, (y + 0.5) / self.scale
                if test(ux, uy):
                    self.pixels[y][x] = colour

    def stroke(self, a, b, width, colour, outline=None):
        """A straight bar from a to b, `width` units wide (at least one pixel)."""
        half = max(width * self.scale, 1.0) / 2 / self.scale
        if outline and self.size >= 32:
            edge = half + 1.0 / self.scale
            self._each(lambda ux, uy: dist_to_segment(ux, uy, *a, *b) <= edge, outline)
        self._each(lambda ux, uy: dist_to_segment(ux, uy, *a, *b) <= half, colour)

    def polygon(self, points, colour):
        self._each(lambda ux, uy: inside_polygon(ux, uy, points), colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self._each(lambda ux, uy: ((ux - cx) / rx) ** 2 + ((uy - cy) / ry) ** 2 <= 1.0, colour)

    def write(self, path, name):
        used = sorted({c for row in self.pixels for c in row})
        lines = [f"{self.size} {self.size} {len(used)} 1"]
        lines += [f"{c} c {PALETTE[c]}" for c in used]
        lines += ["".join(row) for row in self.pixels]
        with open(path, "w", encoding="ascii") as out:
            out.write("/* XPM */\n")
            out.write(f"static const char *{name}[] = {{\n")
            out.write(",\n".join(f'"{line}"' for line in lines))
            out.write("\n};\n")


def along(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def pencil(pic, bottom, top, body, tip_wood="o"):
    """A pencil from `bottom` (inside the cup) to its sharpened point at `top`."""
    shoulder = along(bottom, top, 0.78)
    pic.stroke(bottom, shoulder, 4.2, body, outline="k")
    # The sharpened wood and, at the very end, the lead.
    dx, dy = top[0] - bottom[0], top[1] - bottom[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * 2.1, dx / length * 2.1
    cone = [(shoulder[0] + nx, shoulder[1] + ny), (shoulder[0] - nx, shoulder[1] - ny), top]
    if pic.size >= 32:
        pic.stroke(cone[0], top, 1.0, "k")
        pic.stroke(cone[1], top, 1.0, "k")
    pic.polygon(cone, tip_wood)
    pic.stroke(along(shoulder, top, 0.7), top, 1.4, "k")


def arc(pic, cx, cy, rx, ry, start, stop, width, colour):
    """Part of an ellipse's edge, from angle `start` to `stop` in degrees (0 is to the right,
    90 downward), as short bars."""
    steps = 24
    points = [(cx + rx * math.cos(math.radians(start + (stop - start) * i / steps)),
               cy + ry * math.sin(math.radians(start + (stop - start) * i / steps)))
              for i in range(steps + 1)]
    for a, b in zip(points, points[1:]):
        pic.stroke(a, b, width, colour)


def draw(size):
    pic = Picture(size)
    rim_y = 25
    # The cup's opening, dark inside its black rim; the tools stand in it.
    pic.ellipse(24, rim_y, 13.5, 4.5, "k")
    pic.ellipse(24, rim_y, 12.5, 3.5, "d")

    # The ruler, leaning right: yellow with black ticks along its left edge.
    r0, r1 = (28, 32), (38, 2)
    pic.stroke(r0, r1, 5.0, "y", outline="k")
    if size >= 32:
        for i in range(2, 10):
            a = along(r0, r1, i / 10.5)
            tick = 2.4 if i % 2 == 0 else 1.4
            pic.stroke((a[0] - 2.3, a[1] - 0.8), (a[0] - 2.3 + tick, a[1] - 0.8 + tick * 0.3),
                       0.9, "k")

    # Two pencils, one leaning left, one almost upright.
    pencil(pic, (19, 32), (7, 3), "b")
    pencil(pic, (24, 32), (22, 1), "r")

    # The paint brush, leaning further right: maroon handle, silver ferrule, black hair with
    # blue paint at its tip.
    b0, b1 = (30, 32), (46, 7)
    pic.stroke(b0, along(b0, b1, 0.6), 3.0, "m", outline="k")
    pic.stroke(along(b0, b1, 0.6), along(b0, b1, 0.72), 3.8, "s", outline="k")
    pic.stroke(along(b0, b1, 0.72), along(b0, b1, 0.9), 3.2, "k")
    pic.stroke(along(b0, b1, 0.86), b1, 2.2, "b")

    # The front of the cup: a gray cylinder, lit from the left, with a black outline.
    pic.polygon([(10.5, rim_y), (37.5, rim_y), (35.5, 46.5), (12.5, 46.5)], "k")
    pic.polygon([(11.5, rim_y), (36.5, rim_y), (34.6, 45.5), (13.4, 45.5)], "s")
    pic.polygon([(30, rim_y + 3), (36.5, rim_y), (34.6, 45.5), (29, 45.5)], "d")
    if size >= 32:
        pic.polygon([(14, rim_y + 4), (16.5, rim_y + 4.5), (16.5, 43), (15.2, 43)], "w")
    # The front edge of the rim, over the tools.
    arc(pic, 24, rim_y, 13, 4, 0, 180, 1.0, "k")
    return pic


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for size in (16, 32, 48):
        name = f"grass_icon_{size}"
        draw(size).write(os.path.join(here, f"{name}.xpm"), f"{name}_xpm")


if __name__ == "__main__":
    main()
