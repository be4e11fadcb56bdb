#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tree is the architecture: one folder, one library, its files named in its CMakeLists.txt,
# and includes that run one way only. Prints every breach and fails when there is one.
set -uo pipefail
cd "${1:-$(dirname "$0")/../..}"

# Each folder of the program and the folders whose headers it includes, itself included: the
# edges that exist, so that a new one is a decision made here, not a slip.
declare -A may_include=(
    [core]="core"
    [files]="files"
    [image]="image files core"
    [drives]="drives"
    [terrain]="terrain core"
    [tiled]="tiled"
    [tile]="tile tiled terrain image files core"
    [ui/controls]="ui/controls image core"
    [ui/save]="ui/save ui/controls drives image"
    [ui/main]="ui/main ui/save ui/controls drives core"
    [ui/sets]="ui/sets tile image core"
    [app]="app ui/main ui/sets ui/controls tile files"
)

breaches=0
breach() {
    echo "$1"
    breaches=$((breaches + 1))
}

for folder in "${!may_include[@]}"; do
    [ -d "$folder" ] || continue
    for file in "$folder"/*.cpp "$folder"/*.h; do
        [ -e "$file" ] || continue
        # Every source file is named in its own folder's CMakeLists.txt.
        grep -qw "$(basename "$file")" "$folder/CMakeLists.txt" ||
            breach "$file is not named in $folder/CMakeLists.txt"
        while read -r included; do
            owner=$(dirname "$included")
            allowed=no
            for permitted in ${may_include[$folder]}; do
                [ "$owner" = "$permitted" ] && allowed=yes
            done
            [ "$allowed" = yes ] || breach "$file includes $included, which $folder may not use"
        done < <(sed -n 's/^#include "\([^"]*\/[^"]*\)"$/\1/p' "$file" | grep -v '\.moc$')
    done
done

# The generator is standard C++ only.
while read -r hit; do
    breach "core includes Qt: $hit"
done < <(grep -n '#include *<Q' core/*.cpp core/*.h terrain/*.cpp terrain/*.h 2>/dev/null)

# Source lists are explicit.
while read -r hit; do
    breach "a CMake glob or carved-out source list: $hit"
done < <(grep -rn --include=CMakeLists.txt -E 'GLOB|REMOVE_ITEM' . | grep -v '^./build')

if [ "$breaches" -gt 0 ]; then
    echo "$breaches breaches of the layout"
    exit 1
fi
echo "the layout holds"
