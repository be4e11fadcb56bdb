#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the private Wine prefix that the cross-built programs and tests run in, once:
#
#   scripts/windows/make-wine-prefix.sh PREFIX
#
# Wine's own fonts copied into C:\windows\Fonts (Wine does not find them otherwise, and a request
# for "MS Sans Serif" would come back as a serif face), PREFIX-scratch linked as drive D: and a
# path that does not exist as drive Y:, and Wine's windows left unmanaged: on an X server with no
# window manager (the tests' private Xvfb) Wine otherwise waits a second for one at each window
# it hides or destroys. Made beside PREFIX and published by a rename under a
# lock, so that a run sees a whole prefix or none; a prefix that is there already is kept
# unless it was made by an older form of this script (its version in the ready file).
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 PREFIX" >&2
    exit 2
fi
prefix=$(realpath -m "$1")
ready=$prefix/draw-grass-prefix-ready
wine_fonts=/usr/share/wine/fonts
version="draw-grass prefix 3"

mkdir -p "$(dirname "$prefix")"
exec 9> "$prefix.lock"
flock 9
if [ "$(cat "$ready" 2> /dev/null)" = "$version" ]; then
    exit 0
fi
if [ ! -d "$wine_fonts" ]; then
    echo "$wine_fonts is missing: install the Debian package fonts-wine." >&2
    exit 1
fi

work=$(mktemp -d "$prefix.work.XXXXXX")
trap 'WINEPREFIX="$work" wineserver -k 2> /dev/null; rm -rf "$work"' EXIT
echo "Making the Wine prefix $prefix"
# No Mono or Gecko: the programs need neither, and Wine would ask to download them.
WINEPREFIX=$work WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wine wineboot --init
# Unmanaged: the test programs' windows are Wine's own on the X server, placed and activated by
# Wine. The programs themselves stay managed, as on a desktop, so that keys sent from outside
# (tests/e2e) reach the window that the X server gives the focus to.
set_managed() {  # where under HKCU\Software\Wine, Y or N
    WINEPREFIX=$work WINEDEBUG=-all wine reg add "HKCU\\Software\\Wine\\$1" /v Managed /d "$2" /f > /dev/null
}
set_managed 'X11 Driver' N
for program in draw-grass.exe grass-sets.exe; do
    set_managed "AppDefaults\\$program\\X11 Driver" Y
done
WINEPREFIX=$work wineserver -w
cp "$wine_fonts"/* "$work/drive_c/windows/Fonts/"

scratch=$prefix-scratch
mkdir -p "$scratch"
ln -sfn "$scratch" "$work/dosdevices/d:"
ln -sfn "$prefix-missing" "$work/dosdevices/y:"
echo "$version" > "$work/draw-grass-prefix-ready"

rm -rf "$prefix"
mv "$work" "$prefix"
trap - EXIT
