#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that are missing, then configures and builds into build/.
#
#   scripts/setup.sh             what building and running the program need
#   scripts/setup.sh --package   and what building its Debian package needs
#   scripts/setup.sh --tests     and the tools that only the tests use
#
# Installs nothing when everything is there already. None of the test tools is a dependency of
# the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stop-report.sh
source scripts/apt.sh

program_packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libfontconfig-dev fonts-liberation2)
package_packages=(dpkg-dev file)
# clang comes with the compiler runtime of its own version: see find_clang_runtime.
test_packages=(
    libbenchmark-dev
    clang
    xvfb xauth xdotool imagemagick x11-utils
    desktop-file-utils appstream man-db
    tiled lintian
)

case "${1:-}" in
"") wanted=("${program_packages[@]}") ;;
--package) wanted=("${program_packages[@]}" "${package_packages[@]}") ;;
--tests) wanted=("${program_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [--package | --tests]" >&2
    exit 2
    ;;
esac

lists_updated=""
update_package_lists() {
    if [ -z "$lists_updated" ]; then
        as_root apt-get update -qq
        lists_updated=yes
    fi
}

# The major version N of the clang that the package `clang` is, or would be once installed: it
# depends on clang-N. Nothing when apt does not know clang (yet).
clang_major_version() {
    local depends
    if is_installed clang; then
        depends=$(dpkg-query -W -f='${Depends}' clang)
    else
        depends=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: //p') || true
    fi
    { grep -o 'clang-[0-9][0-9]*' <<< "$depends" || true; } | head -n 1 | cut -d- -f2
}

# Sets clang_runtime to the package with the sanitizer and fuzzer runtimes of that clang:
# libclang-rt-N-dev where apt knows it, libclang-common-N-dev on releases that keep the runtimes
# there (Ubuntu 22.04).
find_clang_runtime() {
    local major
    major=$(clang_major_version)
    if [ -n "$major" ] && is_installed "libclang-rt-$major-dev"; then
        clang_runtime="libclang-rt-$major-dev"
        return 0
    fi
    update_package_lists
    major=$(clang_major_version)
    if [ -z "$major" ]; then
        echo "apt knows no package clang." >&2
        exit 1
    fi
    if apt-cache show "libclang-rt-$major-dev" > /dev/null 2>&1; then
        clang_runtime="libclang-rt-$major-dev"
    else
        clang_runtime="libclang-common-$major-dev"
    fi
}

if [ "${1:-}" = --tests ]; then
    find_clang_runtime
    wanted+=("$clang_runtime")
fi

missing=()
for package in "${wanted[@]}"; do
    is_installed "$package" || missing+=("$package")
done

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    update_package_lists
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
