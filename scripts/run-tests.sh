#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up (the program's packages and the test tools), builds, and runs the whole
# test suite, quickest first; stops with a non-zero status at the first stage that fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stop-report.sh
# The builds, the Wine prefixes and a Qt for Windows built from source take up to 8 GiB.
warn_if_little_room 8
scripts/setup.sh --tests
jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
# The set-up has installed every test tool: no test may skip for want of one.
export GRASS_REQUIRE_TOOLS=yes

# Heads each stage with the time since the start, for a developer watching.
stage() {
    echo
    printf '=== %s (at %d:%02d)\n' "$*" $((SECONDS / 60)) $((SECONDS % 60))
}

stage "Unit and window tests, offscreen"
ctest --test-dir build --output-on-failure -j "$jobs" -LE 'e2e|install'

# The window tests on a private Xvfb, on a display it picks itself, stopped when they end. They
# run one at a time there, since they share its keyboard focus.
window_tests_on_xvfb() {
    source scripts/xvfb.sh
    xvfb_pid=""
    trap stop_private_xvfb EXIT
    start_private_xvfb
    GRASS_TEST_DISPLAY="$DISPLAY" ctest --test-dir build --output-on-failure -j 1 -L window
}

stage "Window tests on a real X server, and the program driven from outside on its own"
(window_tests_on_xvfb)
ctest --test-dir build --output-on-failure -L e2e

stage "Everything built with AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/run-sanitized-tests.sh address

stage "The threaded batch built with ThreadSanitizer"
scripts/run-sanitized-tests.sh thread

stage "The installed files and the Debian package"
ctest --test-dir build --output-on-failure -j "$jobs" -L install
scripts/check-package.sh build

stage "Whole runs under the fuzzer"
scripts/run-fuzz.sh

stage "Windows: built with MinGW-w64, tested under Wine"
scripts/run-windows-stage.sh

stage "All tests passed"
