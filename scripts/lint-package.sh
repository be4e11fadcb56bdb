#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lint-package.sh DEB checks a built Debian package as the tools of its users see it: lintian
# reports no error and no warning; each AppStream metainfo and each desktop entry inside it pass
# their validators, with no warning, and each metainfo is named by its id and launches the
# desktop entry of that id, which starts a program of the package; and man finds and formats,
# without a warning, the manual page of every program in the package, whose NAME line apropos
# reads. It runs every check, then exits non-zero when one of them failed. Needs lintian,
# appstream, desktop-file-utils, man-db and dpkg.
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

# Prints the files of the unpacked package that match a pattern, one a line; fails when there
# is none.
package_files() {
    # shellcheck disable=SC2206 # the pattern is meant to be expanded
    local files=("$root"/$1)
    [ -f "${files[0]}" ] && printf '%s\n' "${files[@]}"
}

check_lintian() {
    lintian --info --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"
}

# validate-tree checks every metainfo as `appstreamcli validate` does, and also that the desktop
# entry each launches is in the package. The software centres find a metainfo by its file name
# and match it with its desktop entry by id, so both must be the id.
check_metainfo() {
    local metainfos metainfo name id launchable
    metainfos=$(package_files "usr/share/metainfo/*") ||
        { fail "the package holds no metainfo"; return 0; }
    appstreamcli validate-tree --no-net "$root" || fail "appstreamcli refuses the metainfo"
    while read -r metainfo; do
        name=$(basename "$metainfo")
        id=$(sed -n 's|^  <id>\([^<]*\)</id>$|\1|p' "$metainfo")
        launchable=$(sed -n 's|.*<launchable type="desktop-id">\([^<]*\)</launchable>.*|\1|p' \
            "$metainfo")
        [ "$name" = "$id.metainfo.xml" ] || fail "$name holds the id \"$id\""
        [ "$launchable" = "$id.desktop" ] || fail "$name launches \"$launchable\", not $id.desktop"
        [ -f "$root/usr/share/applications/$id.desktop" ] ||
            fail "$name has no desktop entry $id.desktop"
    done <<< "$metainfos"
}

# desktop-file-validate fails only on errors; its warnings count here too. Each entry starts a
# program of the package and has its metainfo.
check_desktop_entries() {
    local entries entry report program name
    entries=$(package_files "usr/share/applications/*") ||
        { fail "the package holds no desktop entry"; return 0; }
    while read -r entry; do
        name=$(basename "$entry")
        if ! report=$(desktop-file-validate --no-hints "$entry" 2>&1) || [ -n "$report" ]; then
            fail "desktop-file-validate: ${report:-it failed}"
        fi
        program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
        if [ -z "$program" ] || [ ! -x "$root/usr/bin/$program" ]; then
            fail "$name starts \"$program\", which is not a program of the package"
        fi
        [ -f "$root/usr/share/metainfo/${name%.desktop}.metainfo.xml" ] ||
            fail "$name has no metainfo ${name%.desktop}.metainfo.xml"
    done <<< "$entries"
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
        lexgrog "$page" | grep -q ": \"$name - " ||
            fail "apropos cannot read the NAME line of $name: $(lexgrog "$page" 2>&1)"
    done
}

check_lintian
check_metainfo
check_desktop_entries
check_manual_pages
if [ "$failures" -ne 0 ]; then
    echo "$(basename "$deb"): $failures check(s) failed" >&2
    exit 1
fi
echo "$(basename "$deb") passes lintian, appstreamcli, desktop-file-validate and man"
