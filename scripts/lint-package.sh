#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lint-package.sh DEB checks a built Debian package as the tools of its users see it: lintian
# reports no error and no warning; the AppStream metainfo and the desktop entry inside it pass
# their validators, with no warning; and man finds and formats, without a warning, the manual
# page of every program in the package. It runs every check, then exits non-zero when one of
# them failed. Needs lintian, appstream, desktop-file-utils, man-db and dpkg.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: lint-package.sh DEB" >&2
    exit 2
fi
deb=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Prints the one file of the unpacked package that matches a pattern; fails when there is not
# exactly one.
only_file() {
    # shellcheck disable=SC2206 # the pattern is meant to be expanded
    local files=("$root"/$1)
    [ "${#files[@]}" -eq 1 ] && [ -f "${files[0]}" ] && echo "${files[0]}"
}

check_lintian() {
    lintian --info --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"
}

# validate-tree checks the metainfo as `appstreamcli validate` does, and also that the desktop
# entry it launches is in the package.
check_metainfo() {
    only_file "usr/share/metainfo/*.metainfo.xml" > /dev/null ||
        { fail "the package holds not exactly one metainfo file"; return 0; }
    appstreamcli validate-tree --no-net "$root" || fail "appstreamcli refuses the metainfo"
}

# desktop-file-validate fails only on errors; its warnings count here too.
check_desktop_entry() {
    local entry report
    entry=$(only_file "usr/share/applications/*.desktop") ||
        { fail "the package holds not exactly one desktop entry"; return 0; }
    if ! report=$(desktop-file-validate --no-hints "$entry" 2>&1) || [ -n "$report" ]; then
        fail "desktop-file-validate: ${report:-it failed}"
    fi
}

# Looks each page up by name in the package's own manual tree only, as `man PROGRAM` would
# after installing it.
check_manual_pages() {
    local program name page warnings
    for program in "$root"/usr/bin/*; do
        name=$(basename "$program")
        page=$(man --manpath="$root/usr/share/man" --where 1 "$name" 2> /dev/null) ||
            { fail "man finds no page for $name"; continue; }
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > "$work/page.txt") ||
            { fail "man cannot format $page: $warnings"; continue; }
        [ -z "$warnings" ] || fail "the manual page of $name has warnings: $warnings"
        grep -q "^NAME" "$work/page.txt" || fail "the manual page of $name has no NAME section"
    done
}

check_lintian
check_metainfo
check_desktop_entry
check_manual_pages
if [ "$failures" -ne 0 ]; then
    echo "$(basename "$deb"): $failures check(s) failed" >&2
    exit 1
fi
echo "$(basename "$deb") passes lintian, appstreamcli, desktop-file-validate and man"
