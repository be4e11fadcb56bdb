# SPDX-License-Identifier: MIT
# Sourced by the scripts that build the Debian package. build_debian_package BUILD DIR runs
# cpack on the build folder BUILD into the folder DIR and prints the path of the one .deb it
# made, readable by apt's download user; it fails with cpack's log when there is none.
build_debian_package() {
    local build=$1 directory=$2
    # cpack makes the package's directories through the umask; Debian wants them rwxr-xr-x.
    if ! (umask 022 && cpack --config "$build/CPackConfig.cmake" -B "$directory") \
        > "$directory/cpack.log"; then
        cat "$directory/cpack.log" >&2
        echo "cpack could not build the package" >&2
        return 1
    fi
    local debs=("$directory"/*.deb)
    if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        echo "cpack made no single .deb" >&2
        return 1
    fi
    chmod 755 "$directory"
    chmod 644 "${debs[0]}"
    echo "${debs[0]}"
}
