#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite; exits non-zero when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# Whole runs under the fuzzer for a bounded time, and the Debian package installed and started.
scripts/run-fuzz.sh
scripts/check-package.sh build

export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The window tests once more, on a real X server: a private Xvfb on a display it picks itself,
# stopped when the script ends. They run one at a time, since they share its keyboard focus.
source scripts/xvfb.sh
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
start_private_xvfb
QT_QPA_PLATFORM=xcb ctest --test-dir build --output-on-failure -L window

# Everything once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
scripts/run-sanitized-tests.sh
