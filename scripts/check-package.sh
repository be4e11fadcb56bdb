#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a finished build (default build/) and checks that grass-tile
# --version and both windows start from its files, the windows on its own X server, each with an
# icon and, where its desktop entry names one, the window class the entry promises.
#
# It leaves the machine's packages as they were:
# - Outside CI (CI unset) it only unpacks the package into a scratch root and runs the programs
#   from there. It never touches an installed draw-grass.
# - With CI set it installs the package with apt-get, as on a fresh machine, runs the installed
#   programs and afterwards purges every package that the install added, then checks that the
#   list of installed packages and their versions is the one from before. It never installs over
#   a draw-grass that is there already, nor without root or a sudo that asks no password: then it
#   uses the scratch root as well.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stop-report.sh
source scripts/lib.sh
build="${1:-build}"
source scripts/apt.sh
source scripts/xvfb.sh
source scripts/package.sh

work=$(mktemp -d)
xvfb_pid=""
window_pid=""
packages_before=""

# Purges the packages that were not installed before the check and confirms that the installed
# packages are those from before, version for version.
restore_packages() {
    local added
    # By name: a package that the install upgraded was there before and is not purged.
    added=$(LC_ALL=C comm -13 <(echo "$packages_before" | cut -d' ' -f1) \
        <(installed_packages | cut -d' ' -f1))
    if [ -n "$added" ]; then
        # shellcheck disable=SC2086 # one package name a word
        as_root apt-get purge -y -qq $added > "$work/purge.log" 2>&1 || cat "$work/purge.log" >&2
    fi
    local changes
    changes=$(diff <(echo "$packages_before") <(installed_packages)) || {
        echo "FAIL: the installed packages differ from those before the check:" >&2
        echo "$changes" >&2
        return 1
    }
}

cleanup() {
    local status=$?
    [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null || true
    stop_private_xvfb
    if [ -n "$packages_before" ]; then
        restore_packages || status=1
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

build_package() {
    mkdir -p "$work/package"
    deb=$(build_debian_package "$build" "$work/package") || stop_failing "no package"
    # apt's download user must be able to read the file.
    chmod 755 "$work"
}

# Why the package cannot be installed for real here; nothing when it can.
reason_not_to_install() {
    if [ -z "${CI:-}" ]; then
        echo "CI is not set"
    elif is_installed draw-grass; then
        echo "draw-grass $(dpkg-query -W -f='${Version}' draw-grass) is installed already"
    elif [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
        echo "installing needs root or a sudo without a password"
    fi
}

# Installs the package with apt-get, or unpacks it; `prefix` is where its programs are then.
install_package() {
    local reason
    reason=$(reason_not_to_install)
    if [ -n "$reason" ]; then
        echo "Unpacking the package into a scratch root, not installing it: $reason."
        dpkg-deb -x "$deb" "$work/root"
        prefix="$work/root/usr"
        return 0
    fi
    packages_before=$(installed_packages)
    as_root apt-get install -y -qq --no-install-recommends "$deb" > "$work/apt.log" 2>&1 ||
        { cat "$work/apt.log" >&2; stop_failing "apt-get could not install it"; }
    prefix=/usr
    [ "$(command -v grass-tile)" = /usr/bin/grass-tile ] ||
        stop_failing "grass-tile is not on the PATH"
    echo "Installed the package with apt-get; it is purged again at the end."
}

check_grass_tile() {
    local program="$1/bin/grass-tile"
    local version
    version=$("$program" --version) || stop_failing "$program --version failed"
    [[ "$version" =~ ^grass-tile\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || stop_failing "it says \"$version\""
    "$program" --seed 1 "$work/tile.bmp" || stop_failing "$program could not write a tile"
    echo "$version runs from $1/bin"
}

# The windows by their titles.
declare -A window_titles=([draw-grass]="Draw Grass Randomly" [grass-sets]="Grass sets")

# The desktop matches a running window with its entry by the class in its WM_CLASS, which the
# entry's StartupWMClass names; with none, by the desktop file name.
check_window_class() {
    local window=$1 program=$2 prefix=$3 entry promised class
    entry=$(grep -lx "Exec=$program" "$prefix"/share/applications/*.desktop) ||
        stop_failing "no desktop entry starts $program"
    promised=$(sed -n 's/^StartupWMClass=//p' "$entry")
    [ -n "$promised" ] || return 0
    class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
    [ "$class" = "$promised" ] ||
        stop_failing "the window of $program has the class \"$class\";" \
            "$(basename "$entry") says $promised"
}

# Whether window $1 shows an icon within five seconds: the window may be found on the screen a
# moment before its properties are all set, on a machine that is busy.
has_icon() {
    for _ in $(seq 50); do
        xprop -id "$1" _NET_WM_ICON 2> /dev/null | grep -q "Icon (" && return 0
        sleep 0.1
    done
    return 1
}

check_window() {
    local program=$2 window
    # Settings that the window keeps go to the scratch folder, not to the user's.
    XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$1/bin/$program" \
        > "$work/window.log" 2>&1 &
    window_pid=$!
    window=$(wait_for_window "${window_titles[$program]}" "$window_pid") ||
        { cat "$work/window.log" >&2; stop_failing "the window of $1/bin/$program did not appear"; }
    has_icon "$window" || stop_failing "the window of $program has no icon"
    check_window_class "$window" "$program" "$1"
    kill "$window_pid"
    wait "$window_pid" 2>/dev/null || true
    window_pid=""
    echo "the window of $1/bin/$program opened"
}

build_package
scripts/lint-package.sh "$deb" ||
    stop_failing "the package does not pass lintian and the validators"
install_package
check_grass_tile "$prefix"
start_private_xvfb || stop_failing "no X server could be started"
for program in "${!window_titles[@]}"; do
    check_window "$prefix" "$program"
done
echo "the package $(basename "$deb") runs from $prefix"
