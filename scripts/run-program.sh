#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what building and running the program need (a compiler, CMake, Ninja, Qt and a font),
# builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/app/draw-grass "$@"
