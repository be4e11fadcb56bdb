#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures from the real programs in build/ (scripts/setup.sh --tests builds
# them and installs the tools): a grass tileset's sample map and a terrain set's, both drawn by
# Tiled's tmxrasterizer, and the window after a run, photographed on a private X server.
#   scripts/make-pictures.sh [DIRECTORY]   (default docs/)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs}")
mkdir -p "$out"
grass_tile=$PWD/build/app/grass-tile
draw_grass=$PWD/build/app/draw-grass
source scripts/xvfb.sh

work=$(mktemp -d)
xvfb_pid=""
window_pid=""
cleanup() {
    [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null || true
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

# Tiled keeps its settings in the scratch folder, not in the user's home.
render() {
    HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
        tmxrasterizer --scale 1 --no-smoothing "$1" "$2" 2> /dev/null
}
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"

(cd "$work" && "$grass_tile" --seed 7 --count 16 --tileset Meadow.tsx --map Meadow.tmx \
    --map-size 16x8)
render "$work/Meadow.tmx" "$out/tileset-map.png"

(cd "$work" && "$grass_tile" --seed 5 --count 2 --ground-count 3 --transition-count 3 \
    --terrain Land.tsx --map Land.tmx --map-size 16x12)
render "$work/Land.tmx" "$out/terrain-map.png"

# The window after Enter has started a run on the focused "Random Grass".
start_private_xvfb
QT_QPA_PLATFORM=xcb "$draw_grass" > "$work/window.log" 2>&1 &
window_pid=$!
id=$(wait_for_window "Draw Grass Randomly" "$window_pid") || { cat "$work/window.log" >&2; exit 1; }
focus_window "$id"
xdotool key --window "$id" Return
wait_for_preview "$id" "$work"
cp "$work/window.png" "$out/window.png"
echo "Pictures in $out: tileset-map.png, terrain-map.png, window.png"
