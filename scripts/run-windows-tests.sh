#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds for 64-bit Windows (scripts/build-windows.sh, the Qt from its cache) and runs the
# cross-built unit and window tests under Wine through CTest, in the private prefix
# build-windows/wine-prefix (made once by scripts/windows/make-wine-prefix.sh). The script tests
# (end-to-end, install, layout) run on the build machine and are left to scripts/run-tests.sh.
# Extra arguments go to ctest, e.g. -R test_frmmain.
#
# grass-tile, tile/ and their tests are not built for Windows yet: tile/ has no file writer for
# Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-windows

./scripts/build-windows.sh
./scripts/windows/make-wine-prefix.sh "$build_dir/wine-prefix"

tests=(ctest --test-dir "$build_dir" -LE script)
echo "=== The tests that run under Wine:"
"${tests[@]}" -N "$@" | sed -n 's/^ *Test *#[0-9]*: /  /p'
echo "=== Running them"
"${tests[@]}" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
