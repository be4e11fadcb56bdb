#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real Windows program under Wine on its own X server, only with keys and clicks from
# outside, as drive_program.sh drives the Linux one: Enter starts a run, "Save (1X1 @ 100%)"
# opens the dialog, the drive list moves to drive D: (the Wine prefix's scratch tree), the
# directory list opens a fresh directory there and one inside it, a file name is typed and saved,
# and "Exit" ends the program. Then the file must be a 32 × 32 24-bit BMP whose pixels are the
# preview's top-left tile as the screen shows it. The program runs on Windows' own platform
# plugin (qwindows), through the runner the Windows tests use.
#
#   tests/e2e/drive_program_windows.sh [--screenshot FILE] [BUILD_DIR]
#
# BUILD_DIR is the Windows build (build-windows unless given), configured by
# scripts/build-windows.sh and with its Wine prefix made (scripts/run-windows-tests.sh makes it).
# --screenshot keeps the window after the run, as the screen shows it, in FILE.
set -euo pipefail
here=$(dirname "$0")
screenshot=""
if [ "${1:-}" = --screenshot ]; then
    [ $# -ge 2 ] || { echo "usage: $0 [--screenshot FILE] [BUILD_DIR]" >&2; exit 2; }
    screenshot=$(realpath -m "$2")
    shift 2
fi
build_dir=$(realpath "${1:-$here/../../build-windows}")
source "$here/../support/skip_without.sh"
skip_without wine Xvfb xdpyinfo xdotool import convert compare
source "$here/session.sh"

# The runner and its arguments as CTest runs the tests: wine-run.sh --prefix P --dlls D.
emulator_line=$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
[ -n "$emulator_line" ] ||
    stop_failing "$build_dir is not a Windows build made by scripts/build-windows.sh"
IFS=';' read -r -a runner <<< "$emulator_line"
program=$build_dir/draw-grass.exe
[ -f "$program" ] || stop_failing "$program has not been built"
prefix=""
for ((i = 0; i + 1 < ${#runner[@]}; i++)); do
    [ "${runner[i]}" = --prefix ] && prefix=${runner[i + 1]}
done
[ -f "$prefix/draw-grass-prefix-ready" ] ||
    stop_failing "no Wine prefix in $prefix: make it with scripts/windows/make-wine-prefix.sh"
scratch_drive=$(realpath "$prefix/dosdevices/d:") || stop_failing "the Wine prefix has no drive D:"

target_parent=$(mktemp -d "$scratch_drive/drive-test-XXXXXX")
leftovers+=("$target_parent")
folder=$(basename "$target_parent")
mkdir "$target_parent/target"
target=$target_parent/target
# The runner makes its copy of the prefix under TMPDIR: here, so that its wineserver can be
# stopped, which ends the program and lets the runner clean up after itself.
stop_program() {
    local copy
    for copy in "$work"/draw-grass-wine.*/prefix; do
        [ -d "$copy" ] && WINEPREFIX=$copy wineserver -k 2> /dev/null
    done
    [ -n "$program_pid" ] && wait "$program_pid" 2> /dev/null
    program_pid=""
}

start_private_xvfb || stop_failing "no X server could be started"
# Started outside the drives C: and D: (on Z:, Wine's drive for the Linux root), so that the
# dialog has to change drives to reach D:. The window is Qt's Windows platform, not offscreen:
# no QT_QPA_PLATFORM reaches the program.
mkdir "$work/start"
cd "$work/start"
(unset QT_QPA_PLATFORM && TMPDIR=$work GRASS_WINE_TIMEOUT=120 \
    exec "${runner[@]}" "$program") > "$work/program.log" 2>&1 &
program_pid=$!

# Wine's first start in a prefix takes a few seconds.
main=$(wait_for_window "Draw Grass Randomly" "$program_pid" 30) ||
    stop_failing "the window did not open: $(cat "$work/program.log")"
focus_window "$main" || stop_failing "the main window has no focus"
xdotool key Return  # "Random Grass" has the focus at start
wait_for_preview "$main" "$work" || stop_failing "Enter did not start a run"
if [ -n "$screenshot" ]; then
    # The whole screen, as a user would see it, cut to the window.
    import -window root "$work/screen.png"
    geometry=$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x = $NF}
        /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $NF} /Height:/ {h = $NF}
        END {print w "x" h "+" x "+" y}')
    convert "$work/screen.png" -crop "$geometry" +repage "$screenshot"
fi

click_control "$main" 383 320 90 40  # "Save (1X1 @ 100%)"
dialog=$(wait_for_window "Save Bitmap Picture" "$program_pid") ||
    stop_failing "the save dialog did not open: $(cat "$work/program.log")"
focus_window "$dialog" || stop_failing "the save dialog has no focus"
# Cancel has the focus; Save, the drive list and then the directory list follow it.
xdotool key Tab Tab
xdotool key d  # the drive list moves to the drive whose name starts with D: D:
xdotool key Tab
# D: opens at its root; typing a name highlights its entry, Enter opens it, and then the last
# entry, its only subdirectory "target".
xdotool type --delay 20 "$folder"
xdotool key Return
xdotool key End Return
xdotool key Tab ctrl+a
xdotool type --delay 20 "tile.bmp"
click_control "$dialog" 227 345 80 27  # "Save"

bitmap=$target/tile.bmp
for _ in $(seq 100); do
    [ -f "$bitmap" ] && break
    sleep 0.1
done
if [ ! -f "$bitmap" ]; then
    found=$(find "$work" "$scratch_drive" -name tile.bmp 2> /dev/null | head -n 3 | tr '\n' ' ')
    stop_failing "the tile was not saved into D:\\$folder\\target${found:+; it is at $found}"
fi

click_control "$main" 483 320 77 40  # "Exit"
wait_for_end "$program_pid" 200 || stop_failing "the program did not end on Exit"
program_pid=""
[ "$status" -eq 0 ] ||
    stop_failing "the program ended with status $status: $(cat "$work/program.log")"

check_saved_tile "$bitmap"
echo "The tile was saved through the dialog into D:\\$folder\\target\\tile.bmp."
