#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with cpack and checks it with dpkg-deb: its fields, that its
# dependencies name the Qt libraries, that it holds every installed file, and that grass-tile
# runs from the unpacked package.
set -euo pipefail
build="$1"
version="$2"
app_id="$3"
source "$(dirname "$0")/../support/skip_without.sh"
skip_without cpack dpkg dpkg-deb dpkg-shlibdeps file

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$(dirname "$0")/../../scripts/package.sh"
deb=$(build_debian_package "$build" "$work") || fail "no package"

info=$(dpkg-deb --info "$deb")
field() {
    dpkg-deb --field "$deb" "$1"
}
[ "$(field Package)" = "draw-grass" ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libc6; do
    field Depends | grep -q "$library" || fail "Depends lacks $library: $(field Depends)"
done
grep -q "Description: paint random seamless" <<< "$info" || fail "no description"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in ./usr/bin/draw-grass ./usr/bin/grass-tile \
    "./usr/share/applications/$app_id.desktop" "./usr/share/metainfo/$app_id.metainfo.xml" \
    "./usr/share/icons/hicolor/16x16/apps/$app_id.png" \
    "./usr/share/icons/hicolor/32x32/apps/$app_id.png" \
    "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
    ./usr/share/man/man1/draw-grass.1.gz ./usr/share/man/man1/grass-tile.1.gz \
    ./usr/share/doc/draw-grass/copyright ./usr/share/doc/draw-grass/changelog.gz; do
    grep -qx -- "$file" <<< "$contents" || fail "the package lacks $file"
done
! grep -v '^\./usr/' <<< "$contents" | grep -qv '^\./$' || fail "the package puts files outside /usr"

dpkg-deb -x "$deb" "$work/root"
[ "$("$work/root/usr/bin/grass-tile" --version)" = "grass-tile $version" ] ||
    fail "grass-tile from the package does not say its version"
echo "the package $(basename "$deb") is complete"
