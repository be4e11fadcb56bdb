# SPDX-License-Identifier: MIT
# Sourced by the tests that drive a Linux program on a private Xvfb: a scratch folder in $work,
# and, however the test ends, the program stopped, the X server stopped and the folder removed.
# The test sets program_pid once it has started the program. fail MESSAGE ends the test.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
end_session() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    stop_private_xvfb
    rm -rf "$work"
}
trap end_session EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
