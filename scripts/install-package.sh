#!/usr/bin/env bash
# Sets everything up, builds the Debian package and installs it with apt-get.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

package_dir=$(mktemp -d)
trap 'rm -rf "$package_dir"' EXIT
cpack --config build/CPackConfig.cmake -B "$package_dir" > /dev/null
debs=("$package_dir"/*.deb)
# apt's download user must be able to read the file.
chmod 755 "$package_dir"
chmod 644 "${debs[0]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --reinstall "${debs[0]}"
echo "Installed $(basename "${debs[0]}"): start \"Draw Grass Randomly\" from the menu, or run draw-grass or grass-tile."
