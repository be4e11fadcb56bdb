#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds for 64-bit Windows (scripts/build-windows.sh, the Qt from its cache) and runs the
# cross-built unit and window tests under Wine through CTest, in the private prefix
# build-windows/wine-prefix (made once by scripts/windows/make-wine-prefix.sh). The script tests
# (end-to-end, install, layout) run on the build machine and are left to scripts/run-tests.sh.
# GRASS_WINDOWS_PLATFORM_PASS=yes runs the window tests again on a private Xvfb, on the
# windows platform.
# Extra arguments go to ctest, e.g. -R test_frmmain; --built first skips the build, for a caller
# that has just made it (scripts/run-windows-stage.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-windows

if [ "${1:-}" = --built ]; then
    shift
else
    ./scripts/build-windows.sh
fi
./scripts/windows/make-wine-prefix.sh "$build_dir/wine-prefix"

# The runner itself, with Wine's own cmd.exe: a QT_* variable reaches the program, and the
# program's status comes back, so that a failing test cannot pass as one that ran through.
check_runner() {
    local run=(scripts/windows/wine-run.sh --prefix "$build_dir/wine-prefix")
    local seen status=0
    seen=$(QT_GRASS_PROBE=passed "${run[@]}" cmd.exe /c echo %QT_GRASS_PROBE% | tr -d '\r')
    "${run[@]}" cmd.exe /c exit 3 || status=$?
    if [ "$seen" != passed ] || [ "$status" != 3 ]; then
        echo "wine-run.sh passed QT_GRASS_PROBE as \"$seen\" and returned $status for exit 3." >&2
        return 1
    fi
}
echo "=== The Wine runner"
check_runner

tests=(ctest --test-dir "$build_dir" -LE script)
echo "=== The tests that run under Wine:"
"${tests[@]}" -N "$@" | sed -n 's/^ *Test *#[0-9]*: /  /p'
echo "=== Running them"
"${tests[@]}" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"

# With GRASS_WINDOWS_PLATFORM_PASS=yes, the window tests once more on Windows' own platform,
# which sets text through GDI in the prefix's fonts as draw-grass.exe does, on a private X
# server for Wine to draw on: one at a time, since they share its screen and keyboard focus.
# Not yet part of the test command: GDI's bold captions come out wider than their labels, and
# the save dialog's focus and the sets window's hover tests fail there.
if [ "${GRASS_WINDOWS_PLATFORM_PASS:-}" = yes ]; then
    source scripts/xvfb.sh
    echo "=== The window tests on the windows platform"
    start_private_xvfb
    trap stop_private_xvfb EXIT
    GRASS_TEST_DISPLAY=$DISPLAY "${tests[@]}" -L window --output-on-failure -j 1 "$@"
fi
