#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds both programs and the tests for 64-bit Windows into build-windows/, with
# MinGW-w64 and a Qt built for it from Debian's own qt6-base source.
#
#   scripts/build-windows.sh                   the Qt (from its cache), then the project
#   scripts/build-windows.sh --configure-only  the Qt, then only configure build-windows/
#   scripts/build-windows.sh --qt-only         only the Qt; prints its prefix
#
# The Qt is built once and kept under ${XDG_CACHE_HOME:-~/.cache}/draw-grass/qt-mingw/, keyed by
# the pinned SHA-256 of the source's .dsc, the MinGW compiler's version, the options in
# scripts/windows/qtbase-options.txt, the patches scripts/windows/qtbase-*.patch (applied over
# Debian's) and the toolchain file: it is built again only when that key's prefix is missing. Only the installed prefix is kept; the source and build trees go.
# The source is fetched with a private apt sources list, lists and cache: the machine's own apt
# configuration is left as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stop-report.sh
repo=$PWD
source scripts/apt.sh

packages=(
    cmake ninja-build qt6-base-dev dpkg-dev
    g++-mingw-w64-x86-64-posix mingw-w64-tools
    wine nsis fonts-wine patch fontconfig
)
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
options_file=$repo/scripts/windows/qtbase-options.txt
qt_patches=("$repo"/scripts/windows/qtbase-*.patch)
mingw_cxx=x86_64-w64-mingw32-g++-posix
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/draw-grass/qt-mingw
build_dir=$repo/build-windows

case "${1:-}" in
"" | --configure-only | --qt-only) stage=${1:-all} ;;
*)
    echo "usage: $0 [--configure-only | --qt-only]" >&2
    exit 2
    ;;
esac

source scripts/windows/qt-source.sh

# The options, one argument a line, without comments and blank lines.
read_options() {
    sed -e 's/[[:space:]]*#.*$//' -e '/^[[:space:]]*$/d' "$options_file"
}

# What the cached Qt was built from; its SHA-256 names the prefix.
cache_key_text() {
    echo "qt6-base source: $dsc_name sha256 $dsc_sha256"
    echo "compiler: $($mingw_cxx --version | head -n 1)" \
        "($(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix))"
    echo "toolchain file: $(sha256sum < "$toolchain" | cut -d' ' -f1)"
    echo "patches:"
    local patch
    for patch in "${qt_patches[@]}"; do
        echo "$(basename "$patch") $(sha256sum < "$patch" | cut -d' ' -f1)"
    done
    echo "options:"
    read_options
}

# Our own patches to the unpacked ./qtbase, after Debian's.
apply_qt_patches() {
    local patch
    for patch in "${qt_patches[@]}"; do
        echo "Applying $(basename "$patch")"
        patch -d qtbase -p1 --quiet --forward < "$patch"
    done
}

# Sets key_text, qt_prefix and key_file once the compiler is installed.
choose_qt_prefix() {
    key_text=$(cache_key_text)
    qt_prefix=$cache_root/qt-$qt_version-mingw-$(sha256sum <<< "$key_text" | cut -c1-16)
    key_file=$qt_prefix/draw-grass-qt-key.txt
}

qt_is_cached() {
    [ -f "$key_file" ] && [ "$(cat "$key_file")" = "$key_text" ] &&
        [ -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ]
}

# Configures, builds and installs qtbase from ./qtbase into DESTDIR=./staging.
build_qt() {
    local options
    mapfile -t options < <(read_options)
    cmake -S qtbase -B qtbase-build -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${options[@]}"
    cmake --build qtbase-build --parallel "$(nproc)"
    DESTDIR=$PWD/staging cmake --install qtbase-build > /dev/null
}

# Builds the Qt in a scratch folder beside the cache and publishes it by a rename, so that no
# other run ever sees half a prefix. Called under the cache's lock.
build_and_publish_qt() {
    local work
    work=$(mktemp -d "$cache_root/work.XXXXXX")
    # shellcheck disable=SC2064 # the folder is known now
    trap "rm -rf '$work'" EXIT
    cd "$work"
    fetch_qt_source
    unpack_qt_source
    apply_qt_patches
    TIMEFORMAT="Qt built in %0R s (CPU: %0U s user, %0S s system)"
    time build_qt
    echo "$key_text" > "staging$key_file"
    rm -rf "$qt_prefix"
    mv "staging$qt_prefix" "$qt_prefix"
    cd "$repo"
    rm -rf "$work"
    trap - EXIT
}

# Removes the prefixes of other keys (a Qt built from other options or another compiler) and
# the scratch folders of runs that were stopped. Called under the cache's lock.
remove_stale_prefixes() {
    local prefix
    for prefix in "$cache_root"/qt-*-mingw-* "$cache_root"/work.*; do
        [ -d "$prefix" ] && [ "$prefix" != "$qt_prefix" ] && rm -rf "$prefix"
    done
    return 0
}

ensure_qt() {
    mkdir -p "$cache_root"
    exec 9> "$cache_root/lock"
    flock 9
    if qt_is_cached; then
        echo "Using the cached Qt in $qt_prefix"
    else
        echo "Building Qt $qt_version for MinGW-w64 into $qt_prefix"
        remove_stale_prefixes
        build_and_publish_qt
        echo "Qt prefix: $(du -sh "$qt_prefix" | cut -f1)"
    fi
    exec 9>&-
}

# The folders of the DLLs a cross-built program needs, as a Linux path list: Qt's and those of
# MinGW's C++ runtime and threads.
runtime_dll_dirs() {
    local dll dirs=$qt_prefix/bin
    for dll in libstdc++-6.dll libwinpthread-1.dll; do
        dirs+=:$(dirname "$(realpath "$($mingw_cxx -print-file-name="$dll")")")
    done
    echo "$dirs"
}

# CTest runs the cross-built tests under Wine, in the private prefix that
# scripts/windows/make-wine-prefix.sh makes in build-windows/wine-prefix.
configure_project() {
    local emulator="$repo/scripts/windows/wine-run.sh;--prefix;$build_dir/wine-prefix"
    emulator+=";--dlls;$(runtime_dll_dirs)"
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGRASS_MINGW_QT_PREFIX="$qt_prefix" \
        -DGRASS_BUILD_BENCHMARKS=OFF \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator"
}

build_project() {
    if ! cmake --build "$build_dir"; then
        echo "The project does not build for Windows: see the compiler's errors above." \
            "$0 --configure-only stops before the build." >&2
        return 1
    fi
}

install_missing "${packages[@]}"
choose_qt_prefix
ensure_qt
case "$stage" in
--qt-only) echo "$qt_prefix" ;;
--configure-only) configure_project ;;
all)
    configure_project
    build_project
    ;;
esac
