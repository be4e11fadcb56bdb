#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures from the real programs in build/ (scripts/setup.sh --tests builds
# them and installs the tools): a grass tileset's sample map and a terrain set's, both drawn by
# Tiled's tmxrasterizer, a corner tile's transition variants, the same grass at seven tile sides
# (bench/tile_sizes_picture, built with the benchmarks), the window after a run and
# grass-sets as it opens, photographed on a private X server of 1280 × 720. (docs/transition-variants-before.png, the same variants as
# the program made them before they had boundaries of their own, was made once and is kept.)
#   scripts/make-pictures.sh [DIRECTORY]   (default docs/)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs}")
mkdir -p "$out"
grass_tile=$PWD/build/app/grass-tile
draw_grass=$PWD/build/app/draw-grass
grass_sets=$PWD/build/app/grass-sets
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

# Tile 1 of a terrain set (grass in the top-left corner) and its three further transition
# variants side by side, enlarged four times without smoothing.
variant_strip() {
    local tsx=$1 picture=$2 columns tiles=()
    columns=$(sed -n 's/.* columns="\([0-9]*\)".*/\1/p' "$tsx" | head -n 1)
    for index in 1 16 30 44; do
        tiles+=("(" "${tsx%.tsx}.png" -crop "32x32+$((index % columns * 32))+$((index / columns * 32))"
            +repage -bordercolor white -border 2 ")")
    done
    convert "${tiles[@]}" +append -scale 400% "$picture"
}
(cd "$work" && "$grass_tile" --seed 5 --transition-count 4 --terrain Variants.tsx)
variant_strip "$work/Variants.tsx" "$out/transition-variants-after.png"

# The same grass (default colours, seed 7) at seven tile sides, each enlarged without smoothing
# to 384 pixels, which every one of them divides, and set side by side.
sizes=(8 16 24 32 48 64 128)
QT_QPA_PLATFORM=offscreen "$PWD/build/bench/tile_sizes_picture" "$work" 7 "${sizes[@]}"
tiles=()
for side in "${sizes[@]}"; do
    tiles+=("(" "$work/tile-$side.png" -scale 384x384 -bordercolor white -border 4 ")")
done
convert "${tiles[@]}" +append "$out/tile-sizes.png"

# The window after Enter has started a run on the focused "Random Grass".
XVFB_SCREEN=1280x720x24 start_private_xvfb
QT_QPA_PLATFORM=xcb "$draw_grass" > "$work/window.log" 2>&1 &
window_pid=$!
id=$(wait_for_window "Draw Grass Randomly" "$window_pid") || { cat "$work/window.log" >&2; exit 1; }
focus_window "$id"
xdotool key --window "$id" Return
wait_for_preview "$id" "$work"
cp "$work/window.png" "$out/window.png"
kill "$window_pid"
wait "$window_pid" 2> /dev/null || true

# grass-sets as a new user first sees it, its settings in the scratch folder: photographed once
# two pictures a second apart are the same, so that the map is in its view.
mkdir -p "$work/sets"
(cd "$work/sets" && XDG_CONFIG_HOME="$work/sets-config" QT_QPA_PLATFORM=xcb "$grass_sets" \
    > "$work/sets.log" 2>&1) &
window_pid=$!
id=$(wait_for_window "Grass sets" "$window_pid") || { cat "$work/sets.log" >&2; exit 1; }
import -window "$id" "$work/before.png"
for _ in $(seq 50); do
    sleep 1
    import -window "$id" "$work/sets.png"
    cmp -s "$work/before.png" "$work/sets.png" && break
    mv "$work/sets.png" "$work/before.png"
done
cp "$work/sets.png" "$out/sets-window.png"
echo "Pictures in $out: tileset-map.png, terrain-map.png, transition-variants-after.png," \
    "tile-sizes.png, window.png, sets-window.png"
