# SPDX-License-Identifier: MIT
# Sourced by the tests that are scripts. skip_without PROGRAM... ends the test as skipped (status
# 77, CTest's SKIP_RETURN_CODE for them) when one of the programs is not installed: a missing
# tool is neither a pass nor a failure of the code under test. A run that sets
# GRASS_REQUIRE_TOOLS=yes (the README's test command) fails instead: there nothing is skipped.
skip_without() {
    local missing=() program
    for program in "$@"; do
        command -v "$program" > /dev/null 2>&1 || missing+=("$program")
    done
    if ((${#missing[@]} > 0)); then
        echo "SKIP: not installed: ${missing[*]}"
        [ "${GRASS_REQUIRE_TOOLS:-}" = yes ] && exit 1
        exit 77
    fi
}
