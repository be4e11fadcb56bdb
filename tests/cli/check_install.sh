#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch root with `cmake --install` and checks what lands there: the
# three programs; for each window its desktop entry and metainfo under its own id, valid by their
# own validators and naming the program, the id and the icon they promise; the icon at 16, 32 and
# 48 pixels; a manual page for each program, the copyright and the changelog, compressed
# reproducibly; then runs the installed grass-tile.
set -euo pipefail
build="$1"
version="$2"
app_id="$3"
sets_app_id="$4"
source "$(dirname "$0")/../support/skip_without.sh"
source "$(dirname "$0")/../../scripts/lib.sh"
skip_without desktop-file-validate appstreamcli man lexgrog file

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$build" --prefix /usr > "$root/install.log"
usr="$root/usr"

programs=(draw-grass grass-tile grass-sets)
# The windows and the ids the desktop knows them by; both show the one icon, draw-grass's.
declare -A window_ids=([draw-grass]="$app_id" [grass-sets]="$sets_app_id")
# The keys each desktop entry must have beyond those desktop-file-validate asks for; grass-sets
# names its window's class, which the package's check compares with the running window's.
declare -A entry_keys=([draw-grass]='Name Comment Categories Keywords Icon Exec'
    [grass-sets]='Name Comment Categories Keywords Icon Exec StartupWMClass')

for program in "${programs[@]}"; do
    for file in "bin/$program" "share/man/man1/$program.1.gz"; do
        [ -f "$usr/$file" ] || stop_failing "not installed: /usr/$file"
    done
    [ -x "$usr/bin/$program" ] || stop_failing "/usr/bin/$program is not executable"
done
for file in share/doc/draw-grass/copyright share/doc/draw-grass/changelog.gz; do
    [ -f "$usr/$file" ] || stop_failing "not installed: /usr/$file"
done

# The value of KEY in the desktop entry FILE.
entry_value() {
    sed -n "s/^$2=//p" "$1" | head -n 1
}

# The text of the first element TAG in the metainfo FILE.
metainfo_text() {
    sed -n "s|.*<$2[^>]*>\([^<]*\)</$2>.*|\1|p" "$1" | head -n 1
}

for program in "${!window_ids[@]}"; do
    id=${window_ids[$program]}
    entry="$usr/share/applications/$id.desktop"
    metainfo="$usr/share/metainfo/$id.metainfo.xml"
    [ -f "$entry" ] || stop_failing "not installed: the desktop entry of $program, $id.desktop"
    [ -f "$metainfo" ] || stop_failing "not installed: the metainfo of $program, $id.metainfo.xml"

    desktop-file-validate "$entry" || stop_failing "desktop-file-validate refuses $id.desktop"
    for key in ${entry_keys[$program]}; do
        [ -n "$(entry_value "$entry" "$key")" ] || stop_failing "$id.desktop has no $key"
    done
    [ "$(entry_value "$entry" Exec)" = "$program" ] ||
        stop_failing "$id.desktop starts \"$(entry_value "$entry" Exec)\", not $program"
    grep -qx 'Categories=.*Graphics;.*2DGraphics;.*' "$entry" ||
        stop_failing "$id.desktop is not in Graphics and 2DGraphics"
    [ "$(entry_value "$entry" Icon)" = "$app_id" ] || stop_failing "$id.desktop names another icon"

    appstreamcli validate --no-net "$metainfo" ||
        stop_failing "appstreamcli refuses $id.metainfo.xml"
    [ "$(metainfo_text "$metainfo" id)" = "$id" ] ||
        stop_failing "$id.metainfo.xml has the id $(metainfo_text "$metainfo" id)"
    [ "$(metainfo_text "$metainfo" launchable)" = "$id.desktop" ] ||
        stop_failing "$id.metainfo.xml launches $(metainfo_text "$metainfo" launchable)"
    grep -q "<binary>$program</binary>" "$metainfo" ||
        stop_failing "$id.metainfo.xml does not provide $program"
    grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$metainfo" ||
        stop_failing "$id.metainfo.xml does not name the release $version"
done

for size in 16 32 48; do
    icon="$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -f "$icon" ] || stop_failing "no ${size}-pixel icon"
    file "$icon" | grep -q "PNG image data, $size x $size" ||
        stop_failing "$icon: $(file -b "$icon")"
done

# What each manual page must describe.
declare -A described=([draw-grass]='Grass01.bmp' [grass-tile]='--sheet'
    [grass-sets]='Save for Tiled')
for program in "${programs[@]}"; do
    page="$usr/share/man/man1/$program.1.gz"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > "$root/manual.txt")
    [ -z "$warnings" ] || stop_failing "the manual page of $program has warnings: $warnings"
    grep -q -- "${described[$program]}" "$root/manual.txt" ||
        stop_failing "the manual page of $program does not describe ${described[$program]}"
    # lexgrog reads the NAME line as mandb and apropos do.
    lexgrog "$page" | grep -q ": \"$program - " ||
        stop_failing "the manual page of $program has no NAME line for apropos: $(lexgrog "$page")"
done

# gzip -9 -n: the header holds no file name (flags 00) and no time (0), and says "best" (02).
compressed=(share/doc/draw-grass/changelog.gz)
for program in "${programs[@]}"; do
    compressed+=("share/man/man1/$program.1.gz")
done
for file in "${compressed[@]}"; do
    header=$(od -An -tx1 -N9 "$usr/$file" | tr -d ' \n')
    [ "$header" = 1f8b08000000000002 ] ||
        stop_failing "/usr/$file is not compressed by gzip -9 -n: $header"
done

[ "$("$usr/bin/grass-tile" --version)" = "grass-tile $version" ] ||
    stop_failing "the installed grass-tile does not say its version"
"$usr/bin/grass-tile" --seed 1 "$root/tile.bmp"
file "$root/tile.bmp" | grep -q "32 x 32 x 24" ||
    stop_failing "the installed grass-tile wrote no tile"
echo "installed files are complete and valid"
