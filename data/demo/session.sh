# The demo inside its private network namespace (started by scripts/demo): serves the sample page
# on 127.0.0.1:80 and runs the program, either on the user's X display until its window is closed,
# or headless under Xvfb, a window manager and a tray host, where it saves a screenshot and ends.
# Usage: session.sh MARQUEL PAGE_FILE [SCREENSHOT]   (no SCREENSHOT: the user's display)
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/session.sh"
MARQUEL=$1 PAGE=$2 SHOT=${3:-}

# Outside the root of a user namespace, the program runs as the user again: a session bus checks
# the user id that its clients claim.
as_user() {
    if [ "${OUTER_UID:-0}" -ne 0 ]; then
        unshare --user --map-user="$OUTER_UID" --map-group="$OUTER_GID" -- "$@"
    else
        "$@"
    fi
}

run_on_users_display() {
    echo "Marquel shows the demo page's headlines on $DISPLAY; close its window to end the demo."
    # The display is an X socket (see scripts/demo), whatever platform the user's session prefers.
    QT_QPA_PLATFORM=xcb as_user "$MARQUEL"
}

save_framed_window() { # window file: the window as the desktop shows it, frame included
    local left right top bottom x y w h
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r x y w h < <(client_geometry "$1")
    import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" \
        +repage "$2"
}

run_headless() {
    start_x yes
    "$MARQUEL" >"$WORK/app.log" 2>&1 &
    local app=$!
    SESSION_PIDS+=("$app")
    wait_for 15 has_main_window || { cat "$WORK/app.log" >&2; fail "no Marquel window appeared"; }
    local window
    window=$(main_window)
    wait_for 5 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q '='" || fail "no window frame"
    sleep 3 # a few seconds of the program at work, as a user would first see it
    save_framed_window "$window" "$SHOT"
    wmctrl -i -c "$window"
    wait "$app"
    echo "Marquel ran headless on the demo page; its window is in $SHOT"
}

session_start
serve_page "$PAGE"
if [ -n "$SHOT" ]; then run_headless; else run_on_users_display; fi
