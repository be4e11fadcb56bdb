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
source "$(dirname "$0")/lib.sh"

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: lint-package.sh DEB" >&2
    exit 2
fi
deb=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"

# Prints the files of the unpacked package that match a pattern, one a line; fails when there
# is none.
package_files() {
    # shellcheck disable=SC2206 # the pattern is meant to be expanded
    local files=("$root"/$1)
    [ -f "${files[0]}" ] && printf '%s\n' "${files[@]}"
}

check_lintian() {
    lintian --info --fail-on error,warning "$deb" ||
        count_failure "lintian reports errors or warnings"
}

# validate-tree checks every metainfo as `appstreamcli validate` does, and also that the desktop
# entry each launches is in the package. The software centres find a metainfo by its file name
# and match it with its desktop entry by id, so both must be the id.
check_metainfo() {
    local metainfos metainfo name id launchable
    metainfos=$(package_files "usr/share/metainfo/*") ||
        { count_failure "the package holds no metainfo"; return 0; }
    appstreamcli validate-tree --no-net "$root" || count_failure "appstreamcli refuses the metainfo"
    while read -r metainfo; do
        name=$(basename "$metainfo")
        id=$(sed -n 's|^  <id>\([^<]*\)</id>$|\1|p' "$metainfo")
        launchable=$(sed -n 's|.*<launchable type="desktop-id">\([^<]*\)</launchable>.*|\1|p' \
            "$metainfo")
        [ "$name" = "$id.metainfo.xml" ] || count_failure "$name holds the id \"$id\""
        [ "$launchable" = "$id.desktop" ] ||
            count_failure "$name launches \"$launchable\", not $id.desktop"
        [ -f "$root/usr/share/applications/$id.desktop" ] ||
            count_failure "$name has no desktop entry $id.desktop"
    done <<< "$metainfos"
}

# desktop-file-validate fails only on errors; its warnings count here too. Each entry starts a
# program of the package and has its metainfo.
check_desktop_entries() {
    local entries entry report program name
    entries=$(package_files "usr/share/applications/*") ||
        { count_failure "the package holds no desktop entry"; return 0; }
    while read -r entry; do
        name=$(basename "$entry")
        if ! report=$(desktop-file-validate --no-hints "$entry" 2>&1) || [ -n "$report" ]; then
            count_failure "desktop-file-validate: ${report:-it failed}"
        fi
        program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
        if [ -z "$program" ] || [ ! -x "$root/usr/bin/$program" ]; then
            count_failure "$name starts \"$program\", which is not a program of the package"
        fi
        [ -f "$root/usr/share/metainfo/${name%.desktop}.metainfo.xml" ] ||
            count_failure "$name has no metainfo ${name%.desktop}.metainfo.xml"
    done <<< "$entries"
}

# Looks each page up by name in the package's own manual tree only, as `man PROGRAM` would
# after installing it.
check_manual_pages() {
    local program name page warnings
    for program in "$root"/usr/bin/*; do
        name=$(basename "$program")
        page=$(man --manpath="$root/usr/share/man" --where 1 "$name" 2> /dev/null) ||
            { count_failure "man finds no page for $name"; continue; }
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > "$work/page.txt") ||
            { count_failure "man cannot format $page: $warnings"; continue; }
        [ -z "$warnings" ] || count_failure "the manual page of $name has warnings: $warnings"
        grep -q "^NAME" "$work/page.txt" ||
            count_failure "the manual page of $name has no NAME section"
        lexgrog "$page" | grep -q ": \"$name - " ||
            count_failure "apropos cannot read the NAME line of $name: $(lexgrog "$page" 2>&1)"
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
