#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch root with `cmake --install` and checks what lands there: both
# programs, the desktop entry and the metainfo (valid by their own validators), the icon at 16,
# 32 and 48 pixels, both manual pages, the copyright and the changelog, compressed reproducibly;
# then runs the installed grass-tile.
set -euo pipefail
build="$1"
version="$2"
app_id="$3"
source "$(dirname "$0")/../support/skip_without.sh"
skip_without desktop-file-validate appstreamcli man file

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR="$root" cmake --install "$build" --prefix /usr > "$root/install.log"
usr="$root/usr"

for file in bin/draw-grass bin/grass-tile \
    "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
    share/man/man1/draw-grass.1.gz share/man/man1/grass-tile.1.gz \
    share/doc/draw-grass/copyright share/doc/draw-grass/changelog.gz; do
    [ -f "$usr/$file" ] || fail "not installed: /usr/$file"
done
for program in draw-grass grass-tile; do
    [ -x "$usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
done

desktop-file-validate "$usr/share/applications/$app_id.desktop" ||
    fail "desktop-file-validate refuses the desktop entry"
grep -qx 'Categories=.*Graphics;.*2DGraphics;.*' "$usr/share/applications/$app_id.desktop" ||
    fail "the desktop entry is not in Graphics and 2DGraphics"
grep -qx "Icon=$app_id" "$usr/share/applications/$app_id.desktop" ||
    fail "the desktop entry names another icon"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli refuses the metainfo"

for size in 16 32 48; do
    icon="$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -f "$icon" ] || fail "no ${size}-pixel icon"
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon: $(file -b "$icon")"
done

# What each manual page must describe.
declare -A described=([draw-grass]='Grass01.bmp' [grass-tile]='--sheet')
for program in draw-grass grass-tile; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$program.1.gz" \
        2>&1 > "$root/manual.txt")
    [ -z "$warnings" ] || fail "the manual page of $program has warnings: $warnings"
    grep -q -- "${described[$program]}" "$root/manual.txt" ||
        fail "the manual page of $program does not describe ${described[$program]}"
done

# gzip -9 -n: the header holds no file name (flags 00) and no time (0), and says "best" (02).
for file in share/man/man1/draw-grass.1.gz share/man/man1/grass-tile.1.gz \
    share/doc/draw-grass/changelog.gz; do
    header=$(od -An -tx1 -N9 "$usr/$file" | tr -d ' \n')
    [ "$header" = 1f8b08000000000002 ] || fail "/usr/$file is not compressed by gzip -9 -n: $header"
done

[ "$("$usr/bin/grass-tile" --version)" = "grass-tile $version" ] ||
    fail "the installed grass-tile does not say its version"
"$usr/bin/grass-tile" --seed 1 "$root/tile.bmp"
file "$root/tile.bmp" | grep -q "32 x 32 x 24" || fail "the installed grass-tile wrote no tile"
echo "installed files are complete and valid"
