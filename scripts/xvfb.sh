# SPDX-License-Identifier: MIT
# Sourced by the scripts that need a real X server. start_private_xvfb starts Xvfb on a display
# that it picks itself, waits until it answers and exports DISPLAY; xvfb_pid is its process,
# for the caller's clean-up.
start_private_xvfb() {
    local ready
    ready=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do
        if [ -s "$ready" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    local display
    display=":$(head -n 1 "$ready")"
    rm -f "$ready"
    if ! xdpyinfo -display "$display" > /dev/null 2>&1; then
        echo "Xvfb did not start." >&2
        return 1
    fi
    export DISPLAY="$display"
}
