#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the reference files in tests/data anew from the current build: the random source's first
# values, grass-tile's tile, sheet and terrain set for fixed seeds, the window's saved BMP of a
# replayed run, the introduction text, and tmxrasterizer's drawings of a small terrain set's map
# at each zoom (Tiled must be installed). Only for an intended change of what the program makes;
# never to make a failing test pass. See tests/data/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--rewrite" ]; then
    echo "usage: $0 --rewrite" >&2
    echo "Rewrites every reference file in tests/data from the current build." >&2
    exit 2
fi
build="${2:-build}"
cmake --build "$build"
export GRASS_REWRITE_REFERENCE_FILES=yes
export QT_QPA_PLATFORM=offscreen
# A missing tool fails the rewrite instead of skipping the files it makes.
export GRASS_REQUIRE_TOOLS=yes
ctest --test-dir "$build" --output-on-failure \
    -R '^(test_random_source|test_blade_geometry|test_grass_tile|test_save_command|test_frmmain|test_sets_tiled)$'
git status --short tests/data
echo "Look at every changed picture before you commit it."
