#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a cross-built Windows program under Wine and ends with its status: CTest's
# CMAKE_CROSSCOMPILING_EMULATOR for the Windows build.
#
#   scripts/windows/wine-run.sh --prefix PREFIX --dlls DIR[:DIR...] [--without-family FAMILY]
#                               PROGRAM.exe [ARGUMENTS...]
#
# PREFIX is made once by make-wine-prefix.sh; each run works in a copy of its own (hard links,
# the registry copied), so that runs side by side each have their own wineserver, which is
# stopped at the end. DIR are the folders of the DLLs the program needs (Qt's, MinGW's runtime).
# --without-family removes every font file of FAMILY from the run's copy, as on a Windows that
# lacks it ("MS Sans Serif" on trimmed images).
# GRASS_WINE_TIMEOUT (seconds, 600 unless set) ends a run that hangs; CTest's own limit is
# usually the shorter.
set -uo pipefail

usage() {
    echo "usage: $0 --prefix PREFIX --dlls DIR[:DIR...] [--without-family FAMILY]" \
        "PROGRAM.exe [ARGUMENTS...]" >&2
    exit 2
}

template=
dlls=
without_family=
while [ $# -gt 0 ]; do
    case "$1" in
    --prefix | --dlls | --without-family)
        [ $# -ge 2 ] || usage
        case "$1" in
        --prefix) template=$2 ;;
        --dlls) dlls=$2 ;;
        *) without_family=$2 ;;
        esac
        shift 2
        ;;
    *) break ;;
    esac
done
if [ -z "$template" ] || [ $# -eq 0 ]; then
    usage
fi
if [ ! -f "$template/draw-grass-prefix-ready" ]; then
    echo "$0: no Wine prefix in $template: make it with scripts/windows/make-wine-prefix.sh." >&2
    exit 2
fi

# The Windows form of a list of Linux folders: drive Z: is the Linux root.
windows_path_list() {
    local dir list=
    local IFS=:
    for dir in $1; do
        list+="${list:+;}Z:${dir//\//\\}"
    done
    echo "$list"
}

# Wine hands a Windows program no QT_* variable of the caller's; WINEQT_X reaches it as QT_X.
# Without a console Qt would log to the debugger's channel, not to standard error. The offscreen
# platform reads fonts from a folder of its own (QT_QPA_FONTDIR), not from Windows: unless the
# caller names one, Windows' own, where the prefix has Wine's fonts.
pass_qt_variables() {
    local name
    while read -r name; do
        export "WINE$name=${!name}"
    done < <(compgen -e | grep '^QT_')
    export WINEQT_FORCE_STDERR_LOGGING=1
    export WINEQT_QPA_FONTDIR=${QT_QPA_FONTDIR:-'C:\windows\Fonts'}
}

run=$(mktemp -d "${TMPDIR:-/tmp}/draw-grass-wine.XXXXXX")
export WINEPREFIX=$run/prefix
stop_wine() {
    wineserver -k 2> /dev/null
    wineserver -w 2> /dev/null
    rm -rf "$run"
}
trap stop_wine EXIT
trap 'exit 143' TERM INT

cp -al "$template" "$WINEPREFIX"
# The registry is written while Wine runs: each run gets files of its own, not links.
for hive in system.reg user.reg userdef.reg; do
    rm -f "$WINEPREFIX/$hive"
    cp "$template/$hive" "$WINEPREFIX/$hive"
done

# The run's copy links the template's font files: removing a link leaves the template whole.
remove_family() {
    local font
    if ! command -v fc-scan > /dev/null; then
        echo "$0: --without-family needs fc-scan: install the Debian package fontconfig." >&2
        exit 2
    fi
    for font in "$WINEPREFIX/drive_c/windows/Fonts"/*; do
        # One line a face, its names (a family may have several) separated by commas.
        if fc-scan --format '%{family}\n' "$font" 2> /dev/null | tr ',' '\n' | grep -Fxq "$1"; then
            rm -f "$font"
        fi
    done
}
if [ -n "$without_family" ]; then
    remove_family "$without_family"
fi

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH
WINEPATH=$(windows_path_list "$dlls")
pass_qt_variables
timeout --kill-after=10 "${GRASS_WINE_TIMEOUT:-600}" wine "$@"
