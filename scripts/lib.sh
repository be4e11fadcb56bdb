# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The two ways a check script reports a failed check, sourced by the scripts of the test command
# and by the tests that are scripts. A script uses one of them, never both.

# Says what failed and stops the script at once: for checks whose later steps need this one.
stop_failing() {
    echo "FAIL: $*" >&2
    exit 1
}

# Says what failed and goes on, counting it in `failures`: for checks that are each worth
# seeing; the script tells the count at its end and fails when it is not 0.
failures=0
count_failure() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
