#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with cpack and checks it with dpkg-deb: its fields, that its
# dependencies name the Qt libraries, that it holds every installed file (the three programs,
# a manual page for each, and each window's desktop entry and metainfo under its own id), and
# that grass-tile runs from the unpacked package.
set -euo pipefail
build="$1"
version="$2"
app_id="$3"
sets_app_id="$4"
source "$(dirname "$0")/../support/skip_without.sh"
source "$(dirname "$0")/../../scripts/lib.sh"
skip_without cpack dpkg dpkg-deb dpkg-shlibdeps file

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/../../scripts/package.sh"
deb=$(build_debian_package "$build" "$work") || stop_failing "no package"

info=$(dpkg-deb --info "$deb")
field() {
    dpkg-deb --field "$deb" "$1"
}
[ "$(field Package)" = "draw-grass" ] || stop_failing "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || stop_failing "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    stop_failing "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || stop_failing "no Maintainer"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libc6; do
    field Depends | grep -q "$library" || stop_failing "Depends lacks $library: $(field Depends)"
done
grep -q "Description: paint random seamless" <<< "$info" || stop_failing "no description"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
expected=(./usr/share/doc/draw-grass/copyright ./usr/share/doc/draw-grass/changelog.gz)
for program in draw-grass grass-tile grass-sets; do
    expected+=("./usr/bin/$program" "./usr/share/man/man1/$program.1.gz")
done
for id in "$app_id" "$sets_app_id"; do
    expected+=("./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml")
done
for size in 16 32 48; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for file in "${expected[@]}"; do
    grep -qx -- "$file" <<< "$contents" || stop_failing "the package lacks $file"
done
! grep -v '^\./usr/' <<< "$contents" | grep -qv '^\./$' ||
    stop_failing "the package puts files outside /usr"

dpkg-deb -x "$deb" "$work/root"
[ "$("$work/root/usr/bin/grass-tile" --version)" = "grass-tile $version" ] ||
    stop_failing "grass-tile from the package does not say its version"
echo "the package $(basename "$deb") is complete"
