#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The test command's Windows stage: everything built with MinGW-w64 and tested under Wine.
#
#   scripts/run-windows-stage.sh
#
# 1. builds the programs and the tests for Windows into build-windows/ (the Qt from its cache);
# 2. runs the cross-built unit and window tests under Wine (scripts/run-windows-tests.sh), the
#    window tests twice: offscreen, then on Windows' own platform on a private Xvfb;
# 3. drives the real window under Wine on a private Xvfb (tests/e2e/drive_program_windows.sh);
# 4. makes the zip and the installer (scripts/package-windows.sh);
# 5. checks them in a fresh Wine prefix (scripts/check-package-windows.sh): the zip's grass-tile.exe
#    writes the bytes of the Linux build's grass-tile, the installer installs and uninstalls
#    silently, the installed programs run.
#
# Installs what it needs through scripts/apt.sh, as the other scripts do, and works as root with
# no display. The Linux grass-tile that the zip's is compared with is built into build/ when it
# is not there yet. Each sub-stage is headed with the time since the stage began, and the time
# each took is listed at the end. Stops with a non-zero status at the first sub-stage that fails.
set -euo pipefail
# The stage installs every tool it uses: the window's drive may not skip for want of one.
export GRASS_REQUIRE_TOOLS=yes
cd "$(dirname "$0")/.."
source scripts/stop-report.sh
source scripts/apt.sh

# What the stage itself uses beside what scripts/build-windows.sh installs: the X server, the
# tools that drive and look at the windows, and unzip.
packages=(xvfb xauth xdotool imagemagick x11-utils unzip)

# The Linux grass-tile that the zip's is compared with: scripts/setup.sh installs what it needs
# and builds build/, unless the test command's earlier stages have built it.
linux_grass_tile() {
    if [ ! -x build/app/grass-tile ]; then
        scripts/setup.sh
    fi
}

# Heads each sub-stage with the time since the stage began, and notes how long the one before
# took, for the summary at the end.
timings=()
current=""
current_start=0
sub_stage() {
    finish_sub_stage
    current=$*
    current_start=$SECONDS
    echo
    printf '=== Windows: %s (at %d:%02d)\n' "$current" $((SECONDS / 60)) $((SECONDS % 60))
}

finish_sub_stage() {
    local took=$((SECONDS - current_start))
    if [ -n "$current" ]; then
        timings+=("$(printf '%3d:%02d  %s' $((took / 60)) $((took % 60)) "$current")")
    fi
    current=""
}

sub_stage "the packages, and the Linux grass-tile to compare with"
install_missing "${packages[@]}"
linux_grass_tile

sub_stage "the cross-build (the Qt from its cache)"
scripts/build-windows.sh

sub_stage "the unit and window tests under Wine, offscreen and on the windows platform"
# Tiled here is a Linux program, which a Windows test cannot start: the tests that need it skip
# under Wine, as they do on a Windows machine without Tiled, instead of failing as required.
env -u GRASS_REQUIRE_TOOLS scripts/run-windows-tests.sh --built

sub_stage "the real window driven under Wine on a private Xvfb"
tests/e2e/drive_program_windows.sh build-windows

sub_stage "the zip and the installer"
mapfile -t made < <(scripts/package-windows.sh build-windows)
printf '  %s\n' "${made[@]}"

sub_stage "the zip's programs and the installer checked in a fresh Wine prefix"
scripts/check-package-windows.sh build-windows "${made[0]}" "${made[1]}"

finish_sub_stage
echo
echo "The Windows stage passed in $((SECONDS / 60)):$(printf '%02d' $((SECONDS % 60))):"
printf '%s\n' "${timings[@]}"
