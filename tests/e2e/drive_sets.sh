#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real grass-sets on its own X server, only with keys from outside: the grass
# background's #rrggbb field is typed, the map must show the new colour, Save for Tiled (Ctrl+S)
# opens the file dialog, a name in a fresh folder is typed, and Ctrl+Q ends the program. Then the
# sheet, the TSX and the TMX must be there and nothing else, Tiled's command line must open them,
# and grass-tile run through /bin/sh with the command the window shows (the command line it
# remembers) must write the same bytes.
# Arguments: grass-sets, grass-tile.
set -euo pipefail
program=$(realpath "$1")
grass_tile=$(realpath "$2")
source "$(dirname "$0")/../support/skip_without.sh"
skip_without Xvfb xdpyinfo xdotool import convert perl tiled tmxrasterizer
source "$(dirname "$0")/session.sh"

# A colour that no default layer has, so that seeing it on the map means the change was made.
colour="#d81b60"

# The share (0 to 1) of the pixels of picture $1 that are exactly the colour $2.
share_of_colour() {
    convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:mean]' info:
}

# Waits until the right half of window $1 (where the map view stands) shows the colour $2 on at
# least a hundredth of its pixels. Leaves that screenshot in $work/window.png.
wait_for_colour_on_map() {
    for _ in $(seq 200); do
        import -window "$1" "$work/window.png"
        convert "$work/window.png" -gravity east -crop 50%x80%+0+0 +repage "$work/map.png"
        awk -v share="$(share_of_colour "$work/map.png" "$2")" 'BEGIN { exit !(share > 0.01) }' &&
            return 0
        sleep 0.1
    done
    return 1
}

# Waits until the files $2... all stand in the folder $1.
wait_for_files() {
    local folder=$1 name
    shift
    local missing
    for _ in $(seq 200); do
        missing=0
        for name in "$@"; do
            [ -f "$folder/$name" ] || missing=1
        done
        [ "$missing" = 0 ] && return 0
        sleep 0.1
    done
    return 1
}

# The words of the command line that grass-sets remembers in its settings file $1, each quoted
# for /bin/sh. Qt's INI form of a list: "job=" then the words joined by ", ", a word with a
# comma or a space in double quotes, with \" and \\ inside.
remembered_command() {
    perl -ne '
        next unless s/^job=//;
        chomp;
        my @words;
        while (length) {
            if (s/^"((?:[^"\\]|\\.)*)"//) { (my $w = $1) =~ s/\\(.)/$1/g; push @words, $w; }
            elsif (s/^([^,]*)//) { push @words, $1; }
            s/^, ?//;
        }
        print join(" ", map { (my $w = $_) =~ s/\x27/\x27\\\x27\x27/g; "\x27$w\x27" } @words), "\n";
    ' "$1"
}

# Runs Tiled's tool $1 with the arguments after it, headless, its own settings in $work/tiled.
run_tiled() {
    HOME="$work/tiled" XDG_CONFIG_HOME="$work/tiled/config" XDG_CACHE_HOME="$work/tiled/cache" \
        XDG_DATA_HOME="$work/tiled/data" QT_QPA_PLATFORM=offscreen "$@" \
        > "$work/tiled.log" 2>&1 || stop_failing "$* failed: $(cat "$work/tiled.log")"
}

start_private_xvfb || stop_failing "no X server could be started"
# The saved folder's name has a space and an apostrophe, which the command must quote.
mkdir -p "$work/start" "$work/config" "$work/Tom's sets" "$work/again" "$work/tiled"
saved=$(realpath "$work/Tom's sets")
cd "$work/start"
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$program" > "$work/program.log" 2>&1 &
program_pid=$!

main=$(wait_for_window "Grass sets" "$program_pid") ||
    stop_failing "the window did not open: $(cat "$work/program.log")"
focus_window "$main" || stop_failing "the window has no focus"
# The kind of set has the focus at start; the grass layer's five rows of colour button, #rrggbb
# and percentage follow it, the background last.
tabs=()
for _ in $(seq 14); do tabs+=(Tab); done
xdotool key --delay 20 "${tabs[@]}"
xdotool key ctrl+a
xdotool type --delay 20 "$colour"
xdotool key Tab
wait_for_colour_on_map "$main" "$colour" ||
    stop_failing "the map did not show the typed grass background $colour:" \
        "$(cat "$work/program.log")"

xdotool key ctrl+s
dialog=$(wait_for_window "Save for Tiled" "$program_pid") ||
    stop_failing "the file dialog did not open: $(cat "$work/program.log")"
focus_window "$dialog" || stop_failing "the file dialog has no focus"
# The file name field has the focus, with the proposed Grass.tsx in it.
xdotool key ctrl+a
xdotool type --delay 20 "$saved/Meadow.tsx"
xdotool key Return
names=(Meadow.png Meadow.tsx Meadow.tmx)
wait_for_files "$saved" "${names[@]}" || stop_failing "Save for Tiled did not write ${names[*]}"

# The window names the saved files in its command once the save is done; then Ctrl+Q.
settings="$work/config/draw-grass/grass-sets.conf"
for _ in $(seq 200); do
    grep -q "Meadow.tsx" "$settings" 2>/dev/null && break
    sleep 0.1
done
focus_window "$main" || stop_failing "the window has no focus after the save"
xdotool key ctrl+q
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] ||
    stop_failing "grass-sets ended with status $status: $(cat "$work/program.log")"

left=$(cd "$saved" && ls -A | sort | tr '\n' ' ')
[ "$left" = "Meadow.png Meadow.tmx Meadow.tsx " ] ||
    stop_failing "the folder holds \"$left\", not the three files alone (a temporary left behind?)"

# Tiled's command line opens the set, and the saved map has the changed grass in it.
(cd "$saved" && run_tiled tiled --export-tileset json Meadow.tsx "$work/tileset.json")
grep -qi "\"$colour\"" "$work/tileset.json" ||
    stop_failing "the tileset's grass terrain is not $colour: $(cat "$work/tileset.json")"
(cd "$saved" && run_tiled tiled --export-map json Meadow.tmx "$work/map.json")
grep -q '"tilesets"' "$work/map.json" || stop_failing "Tiled's export of the map has no tileset"
(cd "$saved" && run_tiled tmxrasterizer --no-smoothing Meadow.tmx "$work/rendered.png")
awk -v share="$(share_of_colour "$work/rendered.png" "$colour")" \
    'BEGIN { exit !(share > 0.01) }' ||
        stop_failing "the saved map has no $colour in Tiled's drawing"

# The shown command, run through /bin/sh elsewhere, writes the very same files.
command=$(remembered_command "$settings")
case "$command" in
    "'grass-tile' "*"'--seed' "*"/Meadow.tsx' "*) ;;
    *) stop_failing "the remembered command does not name its seed and the saved files: $command" ;;
esac
for name in "${names[@]}"; do
    mv "$saved/$name" "$work/$name"
done
(cd "$work/again" && PATH="$(dirname "$grass_tile"):$PATH" /bin/sh -c "$command") ||
    stop_failing "the shown command failed: $command"
for name in "${names[@]}"; do
    cmp "$saved/$name" "$work/$name" ||
        stop_failing "$name differs from what the shown command writes: $command"
done
[ -z "$(ls -A "$work/again")" ] || stop_failing "the command wrote into its current folder"
echo "grass-sets saved what its command writes: $command"
