#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what a Windows user downloads under Wine, in a fresh Wine prefix of its own that it
# removes at the end:
#
#   scripts/check-package-windows.sh [BUILD [ZIP SETUP]]
#
# BUILD is build-windows/ unless given; ZIP and SETUP are the packages made from it, made here
# with scripts/package-windows.sh unless given.
#
# - the zip holds the programs with their icon and version, the plugins, the runtime DLLs that
#   every file in it imports, and the licences and notices;
# - the zip's grass-tile.exe writes the very bytes of the Linux build's grass-tile (build/, or
#   GRASS_LINUX_BUILD) for tiles, sheets, previews, tilesets and terrain sets, with and without
#   --scale, to files and to standard output, in BMP and PNG;
# - the installer installs silently into Program Files; the installed draw-grass.exe opens its
#   window on a private Xvfb, grass-sets.exe opens its window there and quits from its menu, and
#   grass-tile.exe writes a tile; the Start menu and the list of installed programs have their
#   entries;
# - the silent uninstall (once Wine's processes have ended: the uninstaller runs on from a copy
#   of itself) leaves nothing that was installed: no file, no Start-menu entry, no key in the
#   list of installed programs. A file that the user put in the program's folder stays, and so
#   do grass-sets' settings in the user's registry.
# Ends with 77 when Wine, makensis or Xvfb is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stop-report.sh
source scripts/lib.sh
build=$(realpath "${1:-build-windows}")
linux_grass_tile=$(realpath -m "${GRASS_LINUX_BUILD:-build}/app/grass-tile")

for tool in wine wineserver makensis Xvfb xdotool unzip; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
if [ ! -x "$linux_grass_tile" ]; then
    echo "$linux_grass_tile has not been built: the zip's grass-tile.exe is compared with it." >&2
    exit 1
fi
source scripts/xvfb.sh

# The number of icon images in a Windows program's resources: the entries of type 3 (RT_ICON)
# in its resource directory as objdump prints it, where each level is indented one more.
icon_count() {
    x86_64-w64-mingw32-objdump -p "$1" |
        awk '/^[0-9a-f]+   Entry: ID: / { type = $4 }
             /^[0-9a-f]+    Name Table: / && type == "0x000003," { n = $NF }
             END { print n + 0 }'
}

if [ $# -ge 3 ]; then
    zip=$(realpath "$2")
    setup=$(realpath "$3")
else
    mapfile -t made < <(scripts/package-windows.sh "$build")
    zip=${made[0]}
    setup=${made[1]}
fi
scratch=$(mktemp -d)
# No Start-menu files of the desktop's, no Mono or Gecko (nothing here needs them, and Wine would
# offer to download them).
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
cleanup() {
    wineserver -k 2> /dev/null || true
    stop_private_xvfb
    rm -rf "$scratch"
}
trap cleanup EXIT

# --- The zip ---------------------------------------------------------------------------------
unzip -q "$zip" -d "$scratch/unzipped"
folder=$(find "$scratch/unzipped" -mindepth 1 -maxdepth 1 -type d)
for file in draw-grass.exe grass-tile.exe grass-sets.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll README.txt LICENSE.txt licenses/qt/LICENSE.LGPL3.txt \
    licenses/qt/LICENSE.GPL3.txt licenses/qt/QT-SOURCE.txt licenses/qt/qtbase-options.txt \
    licenses/mingw-runtime/DLLS.txt; do
    [ -f "$folder/$file" ] || count_failure "the zip has no $file"
done
[ -n "$(find "$folder/licenses/qt/qt-attributions" -name qt_attribution.json)" ] ||
    count_failure "the zip has no qt_attribution.json notices"
grep -q "$(grep -v '^#' scripts/windows/qt6-base.dsc.sha256 | cut -d' ' -f1)" \
    "$folder/licenses/qt/QT-SOURCE.txt" ||
        count_failure "QT-SOURCE.txt does not give the pinned SHA-256"

# Every DLL that a file imports is in the folder, or is one of Windows' own.
windows_dlls='^(api-ms-win-.*|kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|msvcrt|ws2_32|winmm|imm32|comdlg32|winspool\.drv|uxtheme|dwmapi|version|netapi32|userenv|mpr|d3d9|d3d11|d3d12|dxgi|dwrite|d2d1|shcore|setupapi|wtsapi32|authz|uuid|opengl32|shlwapi)\.dll$'
while IFS= read -r -d '' pe; do
    while IFS= read -r dll; do
        if [ -z "$(find "$folder" -maxdepth 1 -iname "$dll")" ] &&
            ! echo "$dll" | grep -qiE "$windows_dlls"; then
            count_failure "${pe#"$folder"/} imports $dll, which the zip does not hold"
        fi
    done < <(x86_64-w64-mingw32-objdump -p "$pe" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(find "$folder" \( -name '*.exe' -o -name '*.dll' \) -print0)

# Each program carries the icon and the version; the windows draw-grass.exe and grass-sets.exe
# are GUI programs, so that they open no console, and grass-tile.exe a console one. (Each
# tool's output is read whole first: grep -q would end the pipe early.)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
declare -A subsystems=([draw-grass]="Windows GUI" [grass-tile]="Windows CUI"
    [grass-sets]="Windows GUI")
for program in draw-grass grass-tile grass-sets; do
    [ -f "$folder/$program.exe" ] || continue
    texts=$(strings -el "$folder/$program.exe")
    grep -qx "$version" <<< "$texts" ||
        count_failure "$program.exe has no version resource $version"
    grep -qx "$program.exe" <<< "$texts" ||
        count_failure "$program.exe has no version resource naming it"
    headers=$(x86_64-w64-mingw32-objdump -p "$folder/$program.exe")
    grep -q "Subsystem.*(${subsystems[$program]})" <<< "$headers" ||
        count_failure "$program.exe is not a ${subsystems[$program]} program"
    grep -q "Resource Directory" <<< "$headers" || count_failure "$program.exe has no resources"
    [ "$(icon_count "$folder/$program.exe")" -ge 3 ] ||
        count_failure "$program.exe has not its 3 icons"
done

# --- The zip's grass-tile.exe against the Linux build's ---------------------------------------
if ! wineboot -i > "$scratch/wineboot.log" 2>&1; then
    echo "wineboot -i could not make the Wine prefix: $(cat "$scratch/wineboot.log")" >&2
    exit 1
fi
wineserver -w

# Each line a command line that both builds run in an empty folder of their own; a picture
# written to - is kept as stdout.bin. A BMP of the seed-1 tile holds no byte 0x0A, so the
# standard-output lines include one whose background is 10,10,10 (and a PNG's signature has
# \r\n and \n): a program whose standard output is in text mode shows here.
same_bytes_cases=(
    "--seed 1 tile.bmp"
    "--seed 2 --scale 3 tile.png"
    "--seed 3 --count 3 --preview preview.png tile.bmp"
    "--seed 4 --count 6 --sheet 3 sheet.bmp"
    "--seed 1 --count 4 --sheet 2 --scale 2 --preview preview.bmp sheet.png"
    "--seed 7 --count 6 --tileset Meadow.tsx --map Meadow.tmx --map-size 8x4"
    "--seed 7 --count 4 --weights 4,1,1,2 --scale 2 --tileset Meadow.tsx Meadow.bmp"
    "--seed 5 --count 2 --ground-count 2 --transition-count 2 --terrain Land.tsx --map Land.tmx"
    "--seed 5 --ground-count 2 --scale 2 --terrain Land.tsx --map Land.tmx --map-size 6x5"
    "--seed 11 --column 4=10,10,10,40 -"
    "--seed 11 --column 4=10,10,10,40 --scale 2 --format bmp -"
    "--seed 1 --format png -"
    "--seed 6 --count 4 --sheet 2 --scale 2 --format png -"
    "--seed 3 --preview - tile.png"
)

linux_build() { "$linux_grass_tile" "$@"; }
zip_build() { wine "$folder/grass-tile.exe" "$@"; }

# Runs one case: $1 the build (linux_build or zip_build), $2 its folder, the case's words after.
run_case() {
    mkdir -p "$2"
    (cd "$2" && "$1" "${@:3}" > stdout.bin 2> stderr.txt) ||
        count_failure "grass-tile ${*:3} (the $1) ended with status $?: $(cat "$2/stderr.txt")"
    rm -f "$2/stderr.txt"
    [ -s "$2/stdout.bin" ] || rm -f "$2/stdout.bin"
}

compare_grass_tile() {
    local index=0 line words linux windows
    for line in "${same_bytes_cases[@]}"; do
        index=$((index + 1))
        read -r -a words <<< "$line"
        linux=$scratch/same-bytes/linux/$index
        windows=$scratch/same-bytes/windows/$index
        run_case linux_build "$linux" "${words[@]}"
        run_case zip_build "$windows" "${words[@]}"
        [ -n "$(ls -A "$linux")" ] || count_failure "grass-tile $line wrote nothing"
        diff -r "$linux" "$windows" > "$scratch/same-bytes/diff.txt" ||
            count_failure "grass-tile.exe $line wrote other bytes than the Linux build:" \
                "$(cat "$scratch/same-bytes/diff.txt")"
    done
    # The reference files pin the Linux build itself.
    cmp -s "$scratch/same-bytes/windows/1/tile.bmp" tests/data/grass_tile_seed_1.bmp ||
        count_failure "grass-tile.exe --seed 1 did not write tests/data/grass_tile_seed_1.bmp"
    grep -q $'\n' "$scratch/same-bytes/linux/10/stdout.bin" ||
        count_failure "the BMP to standard output holds no byte 0x0A, so text mode would not show"
    echo "The zip's grass-tile.exe and the Linux build's compared on ${#same_bytes_cases[@]}" \
        "command lines."
}
compare_grass_tile

# --- The installer ---------------------------------------------------------------------------
installed="$WINEPREFIX/drive_c/Program Files/Draw Grass"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Draw Grass"
key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\DrawGrass'

files_of() {
    (cd "$1" && find . -type f | LC_ALL=C sort)
}

# The keys of the machine's registry, one a line.
machine_keys() {
    sed -n 's/^\[\(.*\)\] [0-9]*$/\1/p' "$WINEPREFIX/system.reg" | LC_ALL=C sort
}

before=$(files_of "$WINEPREFIX/drive_c")
keys_before=$(machine_keys)
# NSIS ends with 2, silently, when it could not write a file or unpack itself (a full disk).
install_status=0
timeout 120 wine "$setup" /S || install_status=$?
wineserver -w
if [ "$install_status" -ne 0 ]; then
    count_failure "the silent install ended with status $install_status"
    free_room >&2
fi
if [ ! -d "$installed" ]; then
    count_failure "the silent install made no $installed"
else
    diff <(files_of "$folder"; echo ./uninstall.exe) <(files_of "$installed" | LC_ALL=C sort) ||
        count_failure "the installed folder differs from the zip's (above: < the zip, > installed)"
fi
[ -f "$menu/Draw Grass.lnk" ] || count_failure "no Start-menu entry for Draw Grass"
[ -f "$menu/Draw Grass README.lnk" ] || count_failure "no Start-menu entry for the README"
[ -f "$menu/Grass sets.lnk" ] || count_failure "no Start-menu entry for Grass sets"
grep -q "^\[$key\]" "$WINEPREFIX/system.reg" ||
    count_failure "the installed programs' list has no Draw Grass"
grep -A12 "^\[$key\]" "$WINEPREFIX/system.reg" | grep -q "\"DisplayVersion\"=\"$version\"" ||
    count_failure "the installed programs' list does not give version $version"

# The installed programs run from where they were installed, with nothing else on the path. A
# program's first start in a fresh prefix can take longer than ten seconds on a slow machine.
start_private_xvfb
if [ -f "$installed/draw-grass.exe" ]; then
    wine "$installed/draw-grass.exe" 2> "$scratch/draw-grass.log" &
    program=$!
    if ! wait_for_window "Draw Grass Randomly" "$program" 30 > /dev/null; then
        cat "$scratch/draw-grass.log" >&2
        count_failure "the installed draw-grass.exe opened no window"
    fi
    kill "$program" 2> /dev/null || true
    wineserver -k 2> /dev/null || true
    wineserver -w
fi
# A setting of the user's, as grass-sets keeps it: the uninstall must leave it.
sets_key='HKCU\Software\draw-grass\grass-sets'
wine reg add "$sets_key" /v folder /d 'C:\art' /f > /dev/null
# grass-sets opens its window and quits from its File menu, with status 0.
if [ -f "$installed/grass-sets.exe" ]; then
    wine "$installed/grass-sets.exe" 2> "$scratch/grass-sets.log" &
    program=$!
    if ! window=$(wait_for_window "Grass sets" "$program" 30); then
        count_failure "the installed grass-sets.exe opened no window:" \
            "$(cat "$scratch/grass-sets.log")"
    elif ! focus_window "$window" || ! xdotool key alt+f q ||
        ! wait_for_end "$program" 300 || [ "$status" -ne 0 ]; then
        count_failure "the installed grass-sets.exe did not quit from its menu with status 0" \
            "(status ${status:-none}): $(cat "$scratch/grass-sets.log")"
    else
        echo "The installed grass-sets.exe opened its window and quit from its menu."
    fi
    kill "$program" 2> /dev/null || true
    wineserver -k 2> /dev/null || true
    wineserver -w
fi
if [ -f "$installed/grass-tile.exe" ]; then
    if ! timeout 60 wine "$installed/grass-tile.exe" --seed 1 'C:\seed1.bmp' ||
        ! cmp -s "$WINEPREFIX/drive_c/seed1.bmp" tests/data/grass_tile_seed_1.bmp; then
        count_failure "the installed grass-tile.exe did not write the seed-1 tile"
    fi
    rm -f "$WINEPREFIX/drive_c/seed1.bmp"
fi

# --- The uninstaller -------------------------------------------------------------------------
if [ ! -d "$installed" ]; then
    echo "$failures checks of the Windows package failed, and nothing was installed to uninstall" >&2
    exit 1
fi
echo "a note of the user's" > "$installed/my notes.txt"
uninstall_status=0
timeout 120 wine "$installed/uninstall.exe" /S || uninstall_status=$?
wineserver -w
[ "$uninstall_status" -eq 0 ] ||
    count_failure "the silent uninstall ended with status $uninstall_status"
diff <(echo "./my notes.txt") <(files_of "$installed") ||
    count_failure "the uninstall left what it installed, or took the user's file" \
        "(above: > what is left)"
[ ! -e "$menu" ] || count_failure "the uninstall left the Start-menu folder"
! grep -q "^\[$key\]" "$WINEPREFIX/system.reg" ||
    count_failure "the uninstall left Draw Grass in the installed programs' list"
grep -qi '^\[Software\\\\draw-grass\\\\grass-sets\]' "$WINEPREFIX/user.reg" ||
    count_failure "the uninstall took grass-sets' settings, which are the user's"
new_keys=$(comm -13 <(echo "$keys_before") <(machine_keys))
[ -z "$new_keys" ] || count_failure "the install left registry keys behind: $new_keys"
rm -f "$installed/my notes.txt"
rmdir "$installed" 2> /dev/null || true
# Apart from what Wine itself keeps changing, the prefix's C: is as before the install.
after=$(files_of "$WINEPREFIX/drive_c")
left=$(comm -13 <(echo "$before") <(echo "$after") | grep -vE '^\./(windows|users)/' || true)
[ -z "$left" ] || count_failure "the install left files behind: $left"

if ((failures > 0)); then
    echo "$failures checks of the Windows package failed" >&2
    exit 1
fi
echo "The Windows package ($(basename "$zip"), $(basename "$setup")) installs, runs and" \
    "uninstalls cleanly under Wine."
