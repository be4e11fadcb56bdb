#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes what a Windows user downloads (scripts/package-windows.sh) from a Windows build folder
# and checks it under Wine, in a fresh Wine prefix of its own that it removes at the end:
#
#   scripts/check-package-windows.sh [BUILD]     BUILD is build-windows/ unless given
#
# - the zip holds the programs with their icon and version, the plugins, the runtime DLLs that
#   every file in it imports, and the licences and notices;
# - the installer installs silently into Program Files; the installed draw-grass.exe opens its
#   window on a private Xvfb, and the installed grass-tile.exe (when it was built) writes a tile;
#   the Start menu and the list of installed programs have their entries;
# - the silent uninstall (once Wine's processes have ended: the uninstaller runs on from a copy
#   of itself) leaves nothing that was installed, and a file that the user put in the program's
#   folder stays.
# Ends with 77 when Wine, makensis or Xvfb is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-windows}")

for tool in wine wineserver makensis Xvfb xdotool unzip; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
source scripts/xvfb.sh

# The number of icon images in a Windows program's resources: the entries of type 3 (RT_ICON)
# in its resource directory as objdump prints it, where each level is indented one more.
icon_count() {
    x86_64-w64-mingw32-objdump -p "$1" |
        awk '/^[0-9a-f]+   Entry: ID: / { type = $4 }
             /^[0-9a-f]+    Name Table: / && type == "0x000003," { n = $NF }
             END { print n + 0 }'
}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

mapfile -t made < <(scripts/package-windows.sh "$build")
zip=${made[0]}
setup=${made[1]}
scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
cleanup() {
    wineserver -k 2> /dev/null || true
    stop_private_xvfb
    rm -rf "$scratch"
}
trap cleanup EXIT

# --- The zip ---------------------------------------------------------------------------------
unzip -q "$zip" -d "$scratch/unzipped"
folder=$(find "$scratch/unzipped" -mindepth 1 -maxdepth 1 -type d)
for file in draw-grass.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll README.txt LICENSE.txt licenses/qt/LICENSE.LGPL3.txt \
    licenses/qt/LICENSE.GPL3.txt licenses/qt/QT-SOURCE.txt licenses/qt/qtbase-options.txt \
    licenses/mingw-runtime/DLLS.txt; do
    [ -f "$folder/$file" ] || fail "the zip has no $file"
done
[ -n "$(find "$folder/licenses/qt/qt-attributions" -name qt_attribution.json)" ] ||
    fail "the zip has no qt_attribution.json notices"
grep -q "$(grep -v '^#' scripts/windows/qt6-base.dsc.sha256 | cut -d' ' -f1)" \
    "$folder/licenses/qt/QT-SOURCE.txt" || fail "QT-SOURCE.txt does not give the pinned SHA-256"

# Every DLL that a file imports is in the folder, or is one of Windows' own.
windows_dlls='^(api-ms-win-.*|kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|msvcrt|ws2_32|winmm|imm32|comdlg32|winspool\.drv|uxtheme|dwmapi|version|netapi32|userenv|mpr|d3d9|d3d11|d3d12|dxgi|dwrite|d2d1|shcore|setupapi|wtsapi32|authz|uuid|opengl32|shlwapi)\.dll$'
while IFS= read -r -d '' pe; do
    while IFS= read -r dll; do
        if [ -z "$(find "$folder" -maxdepth 1 -iname "$dll")" ] &&
            ! echo "$dll" | grep -qiE "$windows_dlls"; then
            fail "${pe#"$folder"/} imports $dll, which the zip does not hold"
        fi
    done < <(x86_64-w64-mingw32-objdump -p "$pe" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(find "$folder" \( -name '*.exe' -o -name '*.dll' \) -print0)

# Each program carries the icon and the version; draw-grass.exe is a GUI program, so that it
# opens no console, and grass-tile.exe a console one. (Each tool's output is read whole first:
# grep -q would end the pipe early.)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
declare -A subsystems=([draw-grass]="Windows GUI" [grass-tile]="Windows CUI")
for program in draw-grass grass-tile; do
    [ -f "$folder/$program.exe" ] || continue
    texts=$(strings -el "$folder/$program.exe")
    grep -qx "$version" <<< "$texts" || fail "$program.exe has no version resource $version"
    grep -qx "$program.exe" <<< "$texts" || fail "$program.exe has no version resource naming it"
    headers=$(x86_64-w64-mingw32-objdump -p "$folder/$program.exe")
    grep -q "Subsystem.*(${subsystems[$program]})" <<< "$headers" ||
        fail "$program.exe is not a ${subsystems[$program]} program"
    grep -q "Resource Directory" <<< "$headers" || fail "$program.exe has no resources"
    [ "$(icon_count "$folder/$program.exe")" -ge 3 ] || fail "$program.exe has not its 3 icons"
done

# --- The installer ---------------------------------------------------------------------------
wineboot -i > /dev/null 2>&1
wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/Draw Grass"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Draw Grass"
key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\DrawGrass'

files_of() {
    (cd "$1" && find . -type f | LC_ALL=C sort)
}

before=$(files_of "$WINEPREFIX/drive_c")
timeout 120 wine "$setup" /S
wineserver -w
if [ ! -d "$installed" ]; then
    fail "the silent install made no $installed"
else
    diff <(files_of "$folder"; echo ./uninstall.exe) <(files_of "$installed" | LC_ALL=C sort) ||
        fail "the installed folder differs from the zip's (above: < the zip, > installed)"
fi
[ -f "$menu/Draw Grass.lnk" ] || fail "no Start-menu entry for Draw Grass"
[ -f "$menu/Draw Grass README.lnk" ] || fail "no Start-menu entry for the README"
grep -q "^\[$key\]" "$WINEPREFIX/system.reg" ||
    fail "the installed programs' list has no Draw Grass"
grep -A12 "^\[$key\]" "$WINEPREFIX/system.reg" | grep -q "\"DisplayVersion\"=\"$version\"" ||
    fail "the installed programs' list does not give version $version"

# The installed programs run from where they were installed, with nothing else on the path.
start_private_xvfb
if [ -f "$installed/draw-grass.exe" ]; then
    wine "$installed/draw-grass.exe" 2> "$scratch/draw-grass.log" &
    program=$!
    if ! wait_for_window "Draw Grass Randomly" "$program" > /dev/null; then
        cat "$scratch/draw-grass.log" >&2
        fail "the installed draw-grass.exe opened no window"
    fi
    kill "$program" 2> /dev/null || true
    wineserver -k 2> /dev/null || true
    wineserver -w
fi
if [ -f "$installed/grass-tile.exe" ]; then
    if ! timeout 60 wine "$installed/grass-tile.exe" --seed 1 'C:\seed1.bmp' ||
        ! cmp -s "$WINEPREFIX/drive_c/seed1.bmp" tests/data/grass_tile_seed_1.bmp; then
        fail "the installed grass-tile.exe did not write the seed-1 tile"
    fi
    rm -f "$WINEPREFIX/drive_c/seed1.bmp"
fi

# --- The uninstaller -------------------------------------------------------------------------
echo "a note of the user's" > "$installed/my notes.txt"
timeout 120 wine "$installed/uninstall.exe" /S
wineserver -w
diff <(echo "./my notes.txt") <(files_of "$installed") ||
    fail "the uninstall left what it installed, or took the user's file (above: > what is left)"
[ ! -e "$menu" ] || fail "the uninstall left the Start-menu folder"
! grep -q "^\[$key\]" "$WINEPREFIX/system.reg" ||
    fail "the uninstall left Draw Grass in the installed programs' list"
rm -f "$installed/my notes.txt"
rmdir "$installed" 2> /dev/null || true
# Apart from what Wine itself keeps changing, the prefix's C: is as before the install.
after=$(files_of "$WINEPREFIX/drive_c")
left=$(comm -13 <(echo "$before") <(echo "$after") | grep -vE '^\./(windows|users)/' || true)
[ -z "$left" ] || fail "the install left files behind: $left"

if ((failures > 0)); then
    echo "$failures checks of the Windows package failed" >&2
    exit 1
fi
echo "The Windows package ($(basename "$zip"), $(basename "$setup")) installs, runs and" \
    "uninstalls cleanly under Wine."
