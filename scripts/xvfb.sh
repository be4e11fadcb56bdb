# SPDX-License-Identifier: MIT
# Sourced by the scripts that need a real X server. start_private_xvfb starts Xvfb (its screen
# XVFB_SCREEN, 1280x1024x24 unless set) on a display
# that it picks itself, waits until it answers and exports DISPLAY; stop_private_xvfb stops it.
# The window helpers print what went wrong and return 1 when what they wait for does not come.
start_private_xvfb() {
    local attempt
    for attempt in 1 2 3 4 5; do
        try_private_xvfb && return 0
        stop_private_xvfb
    done
    echo "Xvfb did not start." >&2
    return 1
}

# Whether process $1 listens on display $2's socket. With -displayfd Xvfb keeps no lock file, so
# this is how a server that answers is known to be this one and not another's.
listens_on_display() {
    local inodes
    inodes=$(find "/proc/$1/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n')
    [ -n "$inodes" ] && awk -v path="/tmp/.X11-unix/X$2" -v inodes="$inodes" '
        BEGIN { n = split(inodes, list, "\n"); for (i = 1; i <= n; i++) ours[list[i]] = 1 }
        ($8 == path || $8 == "@" path) && ($7 in ours) { found = 1 }
        END { exit !found }' /proc/net/unix
}

# One try of start_private_xvfb. Another Xvfb that starts at the same moment may take the
# display this one was offered, so the server that answers must be this one.
try_private_xvfb() {
    local ready display
    ready=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$ready" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do
        if [ -s "$ready" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    display=$(head -n 1 "$ready")
    rm -f "$ready"
    [ -n "$display" ] && kill -0 "$xvfb_pid" 2>/dev/null &&
        listens_on_display "$xvfb_pid" "$display" &&
        xdpyinfo -display ":$display" > /dev/null 2>&1 || return 1
    export DISPLAY=":$display"
}

stop_private_xvfb() {
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}

# Prints the id of the visible window titled exactly $1 once it appears; gives up after $3
# seconds (ten unless given), or as soon as the process $2 (when given) has ended.
wait_for_window() {
    for _ in $(seq $((${3:-10} * 10))); do
        local id
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        if [ -n "${2:-}" ] && ! kill -0 "$2" 2>/dev/null; then
            echo "the program ended before its window \"$1\" appeared" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "no window \"$1\" appeared" >&2
    return 1
}

# Waits up to $2 tenths of a second for the process $1, a child of this shell, to end; its exit
# status in `status`. Returns 1 when it is still running.
wait_for_end() {
    local _
    for _ in $(seq "$2"); do
        kill -0 "$1" 2> /dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2> /dev/null && return 1
    status=0
    wait "$1" || status=$?
}

# Gives window $1 the keyboard focus and waits until the X server says it has it.
focus_window() {
    for _ in $(seq 50); do
        xdotool windowfocus "$1" 2>/dev/null || true
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "window $1 did not get the keyboard focus" >&2
    return 1
}

# Clicks the middle of a control given by its place and size in pixels within window $1 (under
# Wine, the window's inside: the frame is the window manager's).
click_control() {
    local window=$1 left=$2 top=$3 width=$4 height=$5
    xdotool mousemove --window "$window" $((left + width / 2)) $((top + height / 2)) click 1
}

# Waits until window $1 shows a drawn preview: at (302, 42), inside its border, more than one
# colour, repeating every 32 pixels across and down (what stood there before, the introduction's
# text, does not repeat). Leaves that screenshot in $2/window.png.
wait_for_preview() {
    for _ in $(seq 100); do
        import -window "$1" "$2/window.png"
        convert "$2/window.png" -crop 224x224+302+42 +repage "$2/first.png"
        convert "$2/window.png" -crop 224x224+334+74 +repage "$2/shifted.png"
        local colours different
        colours=$(convert "$2/first.png" -format %k info:)
        different=$(compare -metric AE "$2/first.png" "$2/shifted.png" null: 2>&1 || true)
        [ "$colours" -gt 1 ] && [ "$different" = "0" ] && return 0
        sleep 0.1
    done
    echo "no preview was drawn" >&2
    return 1
}
