# SPDX-License-Identifier: MIT
# Debian's qt6-base source as the Windows build pins it, for the scripts that need it: sourced,
# with `repo` set to the repository's root. Sets dsc_sha256, dsc_name, dsc_version and
# qt_version from the pinned file.

pinned_dsc=$repo/scripts/windows/qt6-base.dsc.sha256
qt_source_list=$repo/scripts/windows/qt-source.list

# The pinned .dsc: its SHA-256 and its file name, from the one line of the pinned file that is
# not a comment.
pinned_line() {
    grep -v '^#' "$pinned_dsc"
}
read -r dsc_sha256 dsc_name < <(pinned_line)
# qt6-base_6.4.2+dfsg-10.dsc → 6.4.2+dfsg-10
dsc_version=${dsc_name#qt6-base_}
dsc_version=${dsc_version%.dsc}
qt_version=${dsc_version%%+*}

# Fetches the pinned source into the current directory with a private apt, so that the
# machine's own apt configuration is left as it is: each entry of the sources list in turn
# until one has the version.
fetch_qt_source() {
    local apt_dir=$PWD/apt entry
    local apt_options=(
        -o Dir::Etc::SourceList="$apt_dir/sources.list"
        -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
        -o Dir::State::Lists="$apt_dir/lists"
        -o Dir::Cache="$apt_dir/cache"
        -o APT::Sandbox::User="$(id -un)"
    )
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    while read -r entry; do
        echo "$entry" > "$apt_dir/sources.list"
        echo "Fetching qt6-base $dsc_version from: $entry"
        if apt-get "${apt_options[@]}" update -qq &&
            apt-get "${apt_options[@]}" source --download-only -qq "qt6-base=$dsc_version"; then
            return 0
        fi
    done < <(grep '^deb-src' "$qt_source_list")
    echo "No entry of $qt_source_list has qt6-base $dsc_version." >&2
    return 1
}

# Checks the fetched .dsc against the pinned SHA-256 and unpacks it into ./qtbase; dpkg-source
# checks the tarballs against the .dsc and applies Debian's patches, security fixes among them.
# (It cannot check the uploader's signature without debian-keyring and says so; the pinned
# SHA-256 stands for it.)
unpack_qt_source() {
    if ! pinned_line | sha256sum --quiet --strict -c -; then
        echo "$dsc_name does not match the SHA-256 pinned in $pinned_dsc." >&2
        return 1
    fi
    dpkg-source --require-strong-checksums -x "$dsc_name" qtbase > /dev/null
}
