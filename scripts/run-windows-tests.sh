#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds for 64-bit Windows (scripts/build-windows.sh, the Qt from its cache) and runs the
# cross-built unit and window tests under Wine through CTest, in the private prefix
# build-windows/wine-prefix (made once by scripts/windows/make-wine-prefix.sh). The script tests
# (end-to-end, install, layout) run on the build machine and are left to scripts/run-tests.sh.
# The window tests then run once more on Windows' own platform, on a private Xvfb.
# Extra arguments go to ctest, e.g. -R test_frmmain; --built first skips the build, for a caller
# that has just made it (scripts/run-windows-stage.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stop-report.sh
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

# The window tests once more on Windows' own platform, which sets text through GDI in the
# prefix's fonts and hands out activation and pointer moves as draw-grass.exe has them, on a
# private X server for Wine to draw on: one at a time, since they share its screen, its pointer
# and the keyboard focus.
source scripts/apt.sh
install_missing xvfb xauth x11-utils
source scripts/xvfb.sh
echo "=== The window tests on the windows platform"
start_private_xvfb
trap stop_private_xvfb EXIT
GRASS_TEST_DISPLAY=$DISPLAY "${tests[@]}" -L window --output-on-failure -j 1 "$@"
