#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a Windows user downloads, made from a Windows build folder (scripts/build-windows.sh):
#
#   scripts/package-windows.sh [BUILD]     BUILD is build-windows/ unless given
#
# writes into BUILD/dist/
#   draw-grass-<version>-windows-x64.zip        the portable folder, zipped
#   draw-grass-<version>-windows-x64-setup.exe  the same folder as an NSIS installer
# and prints their paths. The folder holds the programs, the Qt and MinGW runtime DLLs they load
# (found by following each file's imports), the Windows platform plugin and style, the README,
# the licence, and in licenses/ what the LGPL asks of a program that ships Qt's libraries: its
# licence texts, the notices of the libraries Qt carries, and where Qt's source comes from and
# how it was configured; and the notices of the MinGW runtime.
#
# The programs are taken as they exist: draw-grass.exe is needed, grass-tile.exe and
# grass-sets.exe go in when they have been built, and the script says when one has not. The notices of Qt's bundled libraries
# (their qt_attribution.json files) are read once from the pinned source, which is fetched as
# scripts/build-windows.sh fetches it, and kept under ${XDG_CACHE_HOME:-~/.cache}/draw-grass/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stop-report.sh
repo=$PWD
build=$(realpath "${1:-build-windows}")

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}

if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "$build is not a build folder: run scripts/build-windows.sh first." >&2
    exit 1
fi
version=$(cache_value CMAKE_PROJECT_VERSION)
qt_prefix=$(cache_value GRASS_MINGW_QT_PREFIX)
compiler=x86_64-w64-mingw32-g++-posix  # cmake/mingw-w64-x86_64.cmake's
if [ -z "$qt_prefix" ] || [ ! -d "$qt_prefix/bin" ]; then
    echo "$build was not configured with a Qt for MinGW (GRASS_MINGW_QT_PREFIX)." >&2
    exit 1
fi
objdump=x86_64-w64-mingw32-objdump
strip=x86_64-w64-mingw32-strip

name=draw-grass-$version-windows-x64
dist=$build/dist
folder=$dist/$name
source "$repo/scripts/windows/qt-source.sh"

# Where the DLLs that the programs import are looked for: Qt's, then the MinGW runtime's.
dll_folders=(
    "$qt_prefix/bin"
    "$(dirname "$("$compiler" -print-file-name=libstdc++-6.dll)")"
    "$(dirname "$("$compiler" -print-file-name=libwinpthread-1.dll)")"
)

# The DLLs that a Windows program or DLL imports, by name.
imports_of() {
    "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}

# The path of the DLL `name` in one of dll_folders (case ignored, as Windows does); nothing for
# a DLL of Windows itself.
find_dll() {
    local dll_folder
    for dll_folder in "${dll_folders[@]}"; do
        find "$dll_folder" -maxdepth 1 -iname "$1" -print -quit
    done | head -n 1
}

# Copies `file` into the folder's `place`, then every DLL that it needs, and theirs, beside the
# programs. copied_dlls keeps the runtime DLLs copied, by their source path.
declare -A copied_dlls=()
copy_with_dlls() {
    local file=$1 place=$2 dll path
    mkdir -p "$folder/$place"
    cp "$file" "$folder/$place/"
    # The debugging information is the developer's; a download needs a tenth of the size.
    "$strip" --strip-debug "$folder/$place/$(basename "$file")"
    for dll in $(imports_of "$file"); do
        path=$(find_dll "$dll")
        if [ -n "$path" ] && [ -z "${copied_dlls[$path]:-}" ]; then
            copied_dlls[$path]=1
            copy_with_dlls "$path" .
        fi
    done
}

copy_programs() {
    if [ ! -f "$build/draw-grass.exe" ]; then
        echo "$build/draw-grass.exe has not been built." >&2
        return 1
    fi
    copy_with_dlls "$build/draw-grass.exe" .
    local program
    for program in grass-tile grass-sets; do
        if [ -f "$build/$program.exe" ]; then
            copy_with_dlls "$build/$program.exe" .
        else
            echo "Note: $build/$program.exe has not been built; the package holds no $program." >&2
        fi
    done
    copy_with_dlls "$qt_prefix/plugins/platforms/qwindows.dll" platforms
    copy_with_dlls "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" styles
}

# The qt_attribution.json files of the pinned source, by their path in it, fetched and unpacked
# once with a private apt (the machine's own configuration is left as it is) and then cached.
# Prints the cache folder.
qt_attributions() {
    local cache=${XDG_CACHE_HOME:-$HOME/.cache}/draw-grass/qt-notices-${dsc_sha256:0:16}
    if [ ! -f "$cache/complete" ]; then
        fetch_qt_attributions "$cache" >&2
    fi
    echo "$cache"
}

fetch_qt_attributions() {
    local cache=$1 work
    work=$(mktemp -d)
    if ! (cd "$work" && fetch_qt_source && unpack_qt_source); then
        rm -rf "$work"
        echo "qt6-base $dsc_version could not be fetched for its notices." >&2
        return 1
    fi
    rm -rf "$cache.new"
    mkdir -p "$cache.new/qt-attributions"
    (cd "$work/qtbase" &&
        find . -name qt_attribution.json -exec cp --parents {} "$cache.new/qt-attributions" \;)
    cp "$work/qtbase/debian/copyright" "$cache.new/qt6-base-debian-copyright.txt"
    touch "$cache.new/complete"
    rm -rf "$cache"
    mv "$cache.new" "$cache"
    rm -rf "$work"
}

# Our patches over Debian's, by name and SHA-256, one an indented line.
patch_list() {
    local patch
    for patch in "$repo"/scripts/windows/qtbase-*.patch; do
        echo "    $(basename "$patch")  SHA-256 $(sha256sum < "$patch" | cut -d' ' -f1)"
    done
}

# Where Qt's source comes from and how it was built: what the LGPL asks to be told.
write_qt_source() {
    local options
    options=$(sed -e 's/[[:space:]]*#.*$//' -e '/^[[:space:]]*$/d' \
        "$repo/scripts/windows/qtbase-options.txt" | sed 's/^/    /; $!s/$/ \\/')
    cat << EOF
Qt in this folder
=================

The Qt libraries in this folder (Qt6*.dll, platforms/qwindows.dll, styles/qwindowsvistastyle.dll)
are Qt ${dsc_version%%+*}, built for 64-bit Windows with MinGW-w64 from Debian's source package
qt6-base with Debian's own patches applied:

    $dsc_name
    SHA-256 $dsc_sha256

The same files are kept at
    https://snapshot.debian.org/package/qt6-base/${dsc_version//+/%2B}/
and on Debian 12, "apt-get source qt6-base=$dsc_version" fetches them; "dpkg-source -x
$dsc_name" unpacks them with the patches. Then draw-grass's own patches, kept beside this
file, were applied with "patch -p1" in the unpacked source:

$(patch_list)

They were configured with the toolchain file mingw-w64-x86_64.cmake beside this file and

    cmake -S qtbase -B qtbase-build -G Ninja \\
    -DCMAKE_TOOLCHAIN_FILE=mingw-w64-x86_64.cmake -DCMAKE_INSTALL_PREFIX=<prefix> \\
$options

then built with "cmake --build qtbase-build" and installed with "cmake --install qtbase-build".

Qt is free software under the GNU Lesser General Public License version 3 (LICENSE.LGPL3.txt),
which adds its permissions to the GNU General Public License version 3 (LICENSE.GPL3.txt). You may
replace these DLLs by a Qt ${dsc_version%%+*} that you built yourself, from this source or changed.
The libraries that Qt carries inside it, with their licences, are listed in qt-attributions/ (one
qt_attribution.json each, by its place in the source) and in qt6-base-debian-copyright.txt.
EOF
}

# The notices of the MinGW runtime DLLs copied: the copyright file of the Debian package that
# holds each one.
copy_runtime_notices() {
    local path package
    mkdir -p "$folder/licenses/mingw-runtime"
    for path in "${!copied_dlls[@]}"; do
        case "$path" in "$qt_prefix"/*) continue ;; esac
        package=$(dpkg -S "$(realpath "$path")" 2> /dev/null | head -n 1 | cut -d: -f1) ||
            package=
        if [ -z "$package" ] || [ ! -f "/usr/share/doc/$package/copyright" ]; then
            echo "No notice found for $path." >&2
            return 1
        fi
        cp "/usr/share/doc/$package/copyright" "$folder/licenses/mingw-runtime/$package.txt"
        echo "$(basename "$path"): $package" >> "$folder/licenses/mingw-runtime/DLLS.txt"
    done
    sort -o "$folder/licenses/mingw-runtime/DLLS.txt" "$folder/licenses/mingw-runtime/DLLS.txt"
}

copy_documents() {
    local notices
    cp "$repo/README.md" "$folder/README.txt"
    cp "$repo/LICENSE" "$folder/LICENSE.txt"
    mkdir -p "$folder/licenses/qt"
    cp /usr/share/common-licenses/LGPL-3 "$folder/licenses/qt/LICENSE.LGPL3.txt"
    cp /usr/share/common-licenses/GPL-3 "$folder/licenses/qt/LICENSE.GPL3.txt"
    write_qt_source > "$folder/licenses/qt/QT-SOURCE.txt"
    cp "$repo/cmake/mingw-w64-x86_64.cmake" "$repo/scripts/windows/qtbase-options.txt" \
        "$repo"/scripts/windows/qtbase-*.patch "$folder/licenses/qt/"
    notices=$(qt_attributions)
    cp -r "$notices/qt-attributions" "$notices/qt6-base-debian-copyright.txt" "$folder/licenses/qt/"
    copy_runtime_notices
}

make_zip() {
    rm -f "$dist/$name.zip"
    (cd "$dist" && cmake -E tar cf "$name.zip" --format=zip "$name")
}

# The install and uninstall lists of the folder for the installer: each file once, and its
# folders removed deepest first, each only when empty.
write_installer_lists() {
    local lists=$1 file directory
    : > "$lists/install.nsh"
    : > "$lists/uninstall.nsh"
    while IFS= read -r directory; do
        echo "SetOutPath \"\$INSTDIR${directory:1}\"" | sed 's|/|\\|g' >> "$lists/install.nsh"
        while IFS= read -r file; do
            echo "File \"$folder/${file:2}\"" >> "$lists/install.nsh"
            echo "Delete \"\$INSTDIR\\${file:2}\"" | sed 's|/|\\|g' >> "$lists/uninstall.nsh"
        done < <(cd "$folder" && find "$directory" -maxdepth 1 -type f | LC_ALL=C sort)
    done < <(cd "$folder" && find . -type d | LC_ALL=C sort)
    while IFS= read -r directory; do
        echo "RMDir \"\$INSTDIR\\${directory:2}\"" | sed 's|/|\\|g' >> "$lists/uninstall.nsh"
    done < <(cd "$folder" && find . -mindepth 1 -type d | LC_ALL=C sort -r)
}

make_installer() {
    local lists=$dist/installer-lists size
    rm -rf "$lists"
    mkdir -p "$lists"
    write_installer_lists "$lists"
    size=$(du -sk "$folder" | cut -f1)
    makensis -V2 -DVERSION="$version" -DFOLDER="$folder" -DLISTS="$lists" \
        -DICON="$repo/app/draw-grass.ico" -DSIZE_KB="$size" \
        -DOUTFILE="$dist/$name-setup.exe" "$repo/scripts/windows/installer.nsi" >&2
    rm -rf "$lists"
}

rm -rf "$folder"
mkdir -p "$folder"
copy_programs
copy_documents
make_zip
make_installer
echo "$dist/$name.zip"
echo "$dist/$name-setup.exe"
