# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts of the test command, after their `set -euo pipefail`. When a command
# stops the script, says which command it was, where, with what status, and how much room is
# left on the disk: a full disk stops a build, an installer or Wine as often as not without a
# word of its own.
report_stop() {
    local status=$1 line=$2 command=$3
    # In a command substitution bash goes on after a failure (no errexit there): nothing stops.
    [[ $- == *e* ]] || return 0
    echo "STOPPED: ${BASH_SOURCE[1]}:$line: \`$command\` ended with status $status." >&2
    free_room >&2
}

# How much room is left where the script works and where it keeps its scratch folders.
free_room() {
    df -Ph . "${TMPDIR:-/tmp}" 2> /dev/null |
        awk 'NR > 1 && !seen[$6]++ { printf "  %s free on %s (%s used)\n", $4, $6, $5 }' || true
}
set -E
trap 'report_stop $? $LINENO "$BASH_COMMAND"' ERR

# Warns, before a long run, when the disk has less room than the run takes (in GiB).
warn_if_little_room() {
    local needed=$1 free_kib
    free_kib=$(df -Pk . | awk 'NR == 2 { print $4 }')
    if [ "$free_kib" -lt $((needed * 1024 * 1024)) ]; then
        echo "WARNING: $((free_kib / 1024)) MiB free here; this run takes about $needed GiB." >&2
    fi
}
