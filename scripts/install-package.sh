#!/usr/bin/env bash
# Sets everything up, builds the Debian package and installs it with apt-get.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

package_dir=$(mktemp -d)
trap 'rm -rf "$package_dir"' EXIT
source scripts/package.sh
deb=$(build_debian_package build "$package_dir")
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --reinstall "$deb"
echo "Installed $(basename "$deb"): start \"Draw Grass Randomly\" from the menu, or run draw-grass or grass-tile."
