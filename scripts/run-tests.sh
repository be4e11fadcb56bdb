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
xvfb_ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xvfb_ready" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$xvfb_ready"' EXIT
for _ in $(seq 100); do
    if [ -s "$xvfb_ready" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
xvfb_display=":$(head -n 1 "$xvfb_ready")"
if ! xdpyinfo -display "$xvfb_display" >/dev/null 2>&1; then
    echo "Xvfb did not start; the window tests cannot run on a real X server." >&2
    exit 1
fi
QT_QPA_PLATFORM=xcb DISPLAY="$xvfb_display" \
    ctest --test-dir build --output-on-failure -L window

# Everything once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
scripts/run-sanitized-tests.sh
