#!/usr/bin/env bash
# Installs the build into a scratch root with `cmake --install` and checks what lands there: both
# programs, the desktop entry and the metainfo (valid by their own validators), the icon at 16,
# 32 and 48 pixels, and grass-tile's manual page; then runs the installed grass-tile.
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
    share/man/man1/grass-tile.1.gz; do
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

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$usr/share/man/man1/grass-tile.1.gz" \
    2>&1 > "$root/manual.txt")
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
grep -q -- '--sheet' "$root/manual.txt" || fail "the manual page does not describe --sheet"

[ "$("$usr/bin/grass-tile" --version)" = "grass-tile $version" ] ||
    fail "the installed grass-tile does not say its version"
"$usr/bin/grass-tile" --seed 1 "$root/tile.bmp"
file "$root/tile.bmp" | grep -q "32 x 32 x 24" || fail "the installed grass-tile wrote no tile"
echo "installed files are complete and valid"
