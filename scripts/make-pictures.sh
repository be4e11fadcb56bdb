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
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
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
for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name '^Draw Grass Randomly$' 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && break
    sleep 0.1
done
[ -n "$id" ] || { cat "$work/window.log" >&2; exit 1; }
xdotool windowfocus --sync "$id"
xdotool key --window "$id" Return
# The preview repeats every 32 pixels once the run has been drawn.
for _ in $(seq 100); do
    import -window "$id" "$work/window.png"
    convert "$work/window.png" -crop 64x64+302+42 +repage "$work/a.png"
    convert "$work/window.png" -crop 64x64+334+42 +repage "$work/b.png"
    if [ "$(convert "$work/a.png" -format %k info:)" -gt 1 ] &&
        compare -metric AE "$work/a.png" "$work/b.png" null: 2> /dev/null; then
        break
    fi
    sleep 0.1
done
cp "$work/window.png" "$out/window.png"
echo "Pictures in $out: tileset-map.png, terrain-map.png, window.png"
