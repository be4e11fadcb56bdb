#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what building the Debian package needs, builds it and installs it with apt-get, over
# any draw-grass that is installed already.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --package

package_dir=$(mktemp -d)
trap 'rm -rf "$package_dir"' EXIT
source scripts/apt.sh
source scripts/package.sh
deb=$(build_debian_package build "$package_dir")
as_root apt-get install -y --reinstall "$deb"
echo "Installed $(basename "$deb"): start \"Draw Grass Randomly\" from the menu, or run draw-grass or grass-tile."
