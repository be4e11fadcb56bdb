#!/usr/bin/env bash
# Builds the Debian package from a finished build (default build/), installs it with apt-get as
# on a fresh machine, and checks that grass-tile --version and the window start from the
# installed files, the window on its own X server. Without root it unpacks the package into a
# scratch root instead and runs the programs from there. A package that was not installed
# before is removed again afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
source scripts/xvfb.sh
source scripts/package.sh

work=$(mktemp -d)
xvfb_pid=""
window_pid=""
remove_after=""
cleanup() {
    [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    if [ -n "$remove_after" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq draw-grass > /dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

build_package() {
    mkdir -p "$work/package"
    deb=$(build_debian_package "$build" "$work/package") || fail "no package"
    # apt's download user must be able to read the file.
    chmod 755 "$work"
}

# Installs the package; `prefix` is where its programs are then.
install_package() {
    if [ "$(id -u)" -ne 0 ]; then
        dpkg-deb -x "$deb" "$work/root"
        prefix="$work/root/usr"
        return 0
    fi
    local reinstall=()
    if dpkg-query -W -f='${Status}' draw-grass 2>/dev/null | grep -q 'install ok installed'; then
        reinstall=(--reinstall)
    else
        remove_after=yes
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${reinstall[@]}" "$deb" \
        > "$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get could not install it"; }
    prefix=/usr
}

check_grass_tile() {
    local program="$1/bin/grass-tile"
    local version
    version=$("$program" --version) || fail "$program --version failed"
    [[ "$version" =~ ^grass-tile\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "it says \"$version\""
    "$program" --seed 1 "$work/tile.bmp" || fail "$program could not write a tile"
    echo "$version runs from $1/bin"
}

check_window() {
    local program="$1/bin/draw-grass"
    start_private_xvfb || fail "no X server could be started"
    QT_QPA_PLATFORM=xcb "$program" > "$work/window.log" 2>&1 &
    window_pid=$!
    for _ in $(seq 100); do
        if xdotool search --onlyvisible --name '^Draw Grass Randomly$' > /dev/null 2>&1; then
            echo "the window of $program opened"
            return 0
        fi
        kill -0 "$window_pid" 2>/dev/null || { cat "$work/window.log" >&2; fail "$program ended"; }
        sleep 0.1
    done
    fail "the window of $program did not appear"
}

build_package
scripts/lint-package.sh "$deb" || fail "the package does not pass lintian and the validators"
install_package
if [ "$prefix" = /usr ]; then
    [ "$(command -v grass-tile)" = /usr/bin/grass-tile ] || fail "grass-tile is not on the PATH"
fi
check_grass_tile "$prefix"
check_window "$prefix"
echo "the package $(basename "$deb") installs and runs"
