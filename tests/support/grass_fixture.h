// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "colors.h"
#include "core/canvas.h"
#include "core/random_grass.h"

namespace fixture {

/// The nearest whole number, a value halfway going to the even one: written out plainly, beside
/// the program's own rounding.
inline double PlainRoundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction != 0.5) {
        return fraction < 0.5 ? below : below + 1;
    }
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

inline std::array<ColorColumn, kColumnCount> DefaultColumns() {
    return DefaultColorColumns();
}

/// The default colours with other percentages.
inline std::array<ColorColumn, kColumnCount> WithPercents(const std::array<int, 5>& percents) {
    auto columns = DefaultColumns();
    for (int i = 0; i < kColumnCount; ++i) {
        columns[i].percent = percents[i];
    }
    return columns;
}

/// The default columns as the window first shows them: red, green, blue and percent. Written
/// out here rather than taken from the program, so that a changed default shows.
inline constexpr std::array<std::array<int, 4>, kColumnCount> kDefaultNumbers = {{
    {47, 128, 79, 30},
    {80, 144, 64, 20},
    {95, 152, 96, 6},
    {111, 167, 95, 4},
    {48, 119, 48, 40},
}};

/// The colour of a column whose components are whole numbers from 0 to 255.
inline ColorValue ColorOf(const ColorColumn& column) {
    return rgb::Pack(int(column.red), int(column.green), int(column.blue));
}

/// The random value that draws ⌊scale · r⌋ = whole.
inline float ValueFor(int whole, int scale) {
    return (whole + 0.5f) / float(scale);
}

/// The random value whose angle (r · π) · 2 comes nearest θ.
inline float AngleValue(double theta) {
    return float(theta / (2 * M_PI));
}

/// The pixels of a canvas that are not in `background`.
inline PixelSet PaintedPixels(const Canvas& canvas, ColorValue background) {
    PixelSet painted;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.Pixel(x, y) != background) {
                painted.insert({x, y});
            }
        }
    }
    return painted;
}

/// Whether preview pixel (x, y) equals tile pixel (x mod 32, y mod 32) everywhere.
inline bool PreviewRepeatsTile(const Canvas& tile, const Canvas& preview) {
    for (int y = 0; y < preview.height(); ++y) {
        for (int x = 0; x < preview.width(); ++x) {
            if (preview.Pixel(x, y) != tile.Pixel(x % kTileSize, y % kTileSize)) {
                return false;
            }
        }
    }
    return true;
}

/// Writes down what a run tells its observer and when it reads its columns.
class RunLog : public RunObserver {
  public:
    void RunStarted() override { events.push_back("started"); }
    void RunEnded() override { events.push_back("ended"); }

    ColumnReader Reader(const std::array<ColorColumn, kColumnCount>& columns) {
        return [this, columns](int index) {
            events.push_back("read " + std::to_string(index));
            return columns[index];
        };
    }

    std::vector<std::string> events;
};

/// A tile, a preview and five swatches, all in memory.
struct Canvases {
    Canvas tile{kTileSize, kTileSize};
    Canvas preview{kPreviewSize, kPreviewSize};
    std::array<Canvas, kColumnCount> swatchCanvases{{{kSwatchWidth, kSwatchHeight},
                                                     {kSwatchWidth, kSwatchHeight},
                                                     {kSwatchWidth, kSwatchHeight},
                                                     {kSwatchWidth, kSwatchHeight},
                                                     {kSwatchWidth, kSwatchHeight}}};
    SwatchCanvases swatches{&swatchCanvases[0], &swatchCanvases[1], &swatchCanvases[2],
                            &swatchCanvases[3], &swatchCanvases[4]};

    RunResult Run(const std::array<ColorColumn, kColumnCount>& columns, RandomSource& random,
                  RunObserver* observer = nullptr) {
        return DrawRandomGrass(FixedColumns(columns), tile, preview, &swatches, random, 0.0f,
                               observer);
    }
};

}  // namespace fixture
