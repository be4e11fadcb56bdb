#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The instructions each window runs from the start of its process to its window's map, counted
# by callgrind (valgrind must be installed), on a private Xvfb with settings in a scratch
# folder: the empty window, the window with one caption sized to it, draw-grass and grass-sets.
# Usage: bench/instructions_to_map.sh [BUILD_DIR [KEEP_DIR]] (default: build). With KEEP_DIR
# the callgrind files stay there, for `callgrind_annotate --inclusive=yes FILE` to show where
# the instructions go.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
source scripts/xvfb.sh
xvfb_pid=""
scratch=$(mktemp -d)
keep=${2:-$scratch}
mkdir -p "$keep"
trap 'stop_private_xvfb; rm -rf "$scratch"' EXIT
start_private_xvfb
for program in bench/bench_bare_window bench/bench_bare_text_window app/draw-grass \
    app/grass-sets; do
    out="$keep/$(basename "$program").callgrind"
    LD_PRELOAD="$PWD/$build/bench/libbench_end_at_map.so" XDG_CONFIG_HOME="$scratch" \
        valgrind --tool=callgrind --callgrind-out-file="$out" "$build/$program" >/dev/null 2>&1 ||
        true
    callgrind_annotate "$out" 2>/dev/null | awk -v name="$(basename "$program")" '
        /PROGRAM TOTALS/ { gsub(",", "", $1); printf "%-24s %6.1f million instructions\n", name, $1 / 1e6 }'
done
