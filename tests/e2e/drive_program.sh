#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real program on its own X server, only with keys and clicks from outside: its
# first view must show the introduction with no control that belongs to a run;
# Enter starts a run, "Save (1X1 @ 100%)" opens the dialog, the dialog browses into a fresh
# directory, a file name is typed and saved, and "Exit" ends the program. Then the file must be
# a 32 × 32 24-bit BMP whose pixels are the preview's top-left tile as the screen shows it.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/../support/skip_without.sh"
skip_without Xvfb xdpyinfo xdotool import convert compare
source "$(dirname "$0")/session.sh"

# Waits until window $1 has drawn its first view, the introduction's text at (20, 24) and
# 540 × 297, then fails unless the places of the controls hidden at the start, where they stand
# outside the introduction, show only the window's colour: the band above the introduction
# (lblSetColor, picOutput, lblResult), between "Random Grass" and "Exit" (cmdSave), and left of
# "Clear Intro" above "Quillby" (lblWarning1). The colour is taken right of "Exit", where no
# control ever stands.
check_first_view() {
    local shot=$work/first.png colours=0
    for _ in $(seq 100); do
        import -window "$1" "$shot"
        colours=$(convert "$shot" -crop 538x295+21+25 +repage -format %k info:)
        [ "$colours" -gt 2 ] && break
        sleep 0.1
    done
    [ "$colours" -gt 2 ] || stop_failing "the introduction was not drawn"
    # Each place as "<number of colours> <first pixel's colour>".
    local window_colour place seen
    window_colour=$(convert "$shot" -crop 10x10+570+330 +repage -format '%k %[pixel:p{0,0}]' info:)
    for place in 585x24+0+0 90x39+383+321 75x26+20+325; do
        seen=$(convert "$shot" -crop "$place" +repage -format '%k %[pixel:p{0,0}]' info:)
        [ "$seen" = "$window_colour" ] ||
            stop_failing "the first view shows ${seen%% *} colours at $place," \
                "not only the window's ${window_colour#* }"
    done
}

# Waits until the program's current directory is the directory $1: the save dialog makes the
# directory it opens the process's current one.
wait_for_current_directory() {
    for _ in $(seq 100); do
        [ "$(readlink "/proc/$program_pid/cwd" 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    stop_failing "the save dialog did not open $1"
}

start_private_xvfb || stop_failing "no X server could be started"
mkdir -p "$work/start/target"
target=$(realpath "$work/start/target")
cd "$work/start"
QT_QPA_PLATFORM=xcb "$program" > "$work/program.log" 2>&1 &
program_pid=$!

main=$(wait_for_window "Draw Grass Randomly" "$program_pid") ||
    stop_failing "the window did not open: $(cat "$work/program.log")"
check_first_view "$main"
focus_window "$main" || stop_failing "the main window has no focus"
xdotool key Return  # "Random Grass" has the focus at start
wait_for_preview "$main" "$work" || stop_failing "Enter did not start a run"

click_control "$main" 383 320 90 40  # "Save (1X1 @ 100%)"
dialog=$(wait_for_window "Save Bitmap Picture" "$program_pid") ||
    stop_failing "the save dialog did not open: $(cat "$work/program.log")"
focus_window "$dialog" || stop_failing "the save dialog has no focus"
# Cancel has the focus; Save, the drive list and then the directory list follow it.
xdotool key Tab Tab Tab
xdotool key End Return  # open the last entry, the only subdirectory "target"
wait_for_current_directory "$target"
xdotool key Tab ctrl+a
xdotool type --delay 20 "tile.bmp"
click_control "$dialog" 227 345 80 27  # "Save"

for _ in $(seq 50); do
    [ -f "$target/tile.bmp" ] && break
    sleep 0.1
done
[ -f "$target/tile.bmp" ] || stop_failing "the tile was not saved into the opened directory"

click_control "$main" 483 320 77 40  # "Exit"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] ||
    stop_failing "the program ended with status $status: $(cat "$work/program.log")"

check_saved_tile "$target/tile.bmp"
