# SPDX-License-Identifier: MIT
# Sourced by the tests that drive a real program on a private Xvfb: a scratch folder in $work,
# and, however the test ends, the program stopped, the X server stopped and the folder removed.
# The test sets program_pid once it has started the program. A program that takes more to stop
# than a signal gets its own stop_program; paths named in `leftovers` are removed as well.
# stop_failing MESSAGE ends the test.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
leftovers=()
stop_program() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
}
end_session() {
    stop_program || true
    stop_private_xvfb
    rm -rf "$work" ${leftovers[@]+"${leftovers[@]}"}
}
trap end_session EXIT

# A little-endian whole number of `2` or `4` bytes at `offset` in a file.
read_le() {
    od -An -t "u$3" -j "$2" -N "$3" --endian=little "$1" | tr -d ' '
}

# Fails unless the file $1 is a 32 × 32 24-bit BMP whose pixels are the preview's top-left tile
# in the screenshot $work/window.png.
check_saved_tile() {
    [ "$(head -c 2 "$1")" = "BM" ] || stop_failing "not a BMP file"
    [ "$(read_le "$1" 18 4)" -eq 32 ] || stop_failing "width is not 32"
    [ "$(read_le "$1" 22 4)" -eq 32 ] || stop_failing "height is not 32"
    [ "$(read_le "$1" 28 2)" -eq 24 ] || stop_failing "not 24 bits per pixel"
    # The preview's inside starts 2 pixels into its sunken border at (300, 40).
    convert "$work/window.png" -crop 32x32+302+42 +repage "$work/preview-tile.png"
    local different
    different=$(compare -metric AE "$work/preview-tile.png" "$1" null: 2>&1 || true)
    [ "$different" = "0" ] ||
        stop_failing "$different pixels of the saved tile differ from the preview"
}
