#!/usr/bin/env bash
# The platform the shipped binary runs on in a Wayland session that also has an X display
# (XWayland): with QT_QPA_PLATFORM unset it runs on the X display, where its window is on top and at
# its place; with QT_QPA_PLATFORM=wayland set by the user it runs on the Wayland compositor and
# shows nothing on the X display. The compositor is weston's headless backend; the X display is
# Xvfb standing in for XWayland.
# Usage (inside netns-run): platform_test.sh MARQUEL PAGE_FILE
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1 PAGE=$2
COMPOSITOR=wl-marquel

start_compositor() {
    weston --backend=headless-backend.so --socket="$COMPOSITOR" --idle-time=0 --no-config \
        >"$WORK/weston.log" 2>&1 &
    SESSION_PIDS+=($!)
    wait_for 10 test -S "$XDG_RUNTIME_DIR/$COMPOSITOR" || fail "weston did not start"
}

# Run in the background, so exec: the job's process id is then the program's own.
in_wayland_session() { # the user's QT_QPA_PLATFORM (empty: unset), command...
    local platform=$1
    shift
    if [ -n "$platform" ]; then
        exec env WAYLAND_DISPLAY=$COMPOSITOR XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM="$platform" "$@"
    else
        exec env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=$COMPOSITOR XDG_SESSION_TYPE=wayland "$@"
    fi
}

frame_origin() { # the window manager's frame around the client: "x y"
    local left top x y
    read -r left _ top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r x y _ _ < <(client_geometry "$1")
    echo "$((x - left)) $((y - top))"
}

end_marquel() { # process id
    kill -TERM "$1"
    expect_exit_zero "$1" "at the session's end"
}

test_without_a_choice_runs_on_the_x_display() {
    in_wayland_session "" "$MARQUEL" >"$WORK/app.log" 2>&1 &
    local app=$!
    SESSION_PIDS+=("$app")
    wait_for 15 has_main_window || fail "no window on the X display"
    local window
    window=$(main_window)
    wait_for 5 has_frame "$window" || fail "no frame"
    window_state "$window" | grep -q _NET_WM_STATE_ABOVE || fail "window is not always on top"
    [ "$(frame_origin "$window")" = "361 111" ] || fail "frame at $(frame_origin "$window")"
    end_marquel "$app"
}

test_users_wayland_choice_wins() {
    start_session_bus
    start_sni_host -w # the notification area that a program on Wayland can reach
    in_wayland_session wayland "$MARQUEL" >"$WORK/app2.log" 2>&1 &
    local app=$!
    SESSION_PIDS+=("$app")
    wait_for 15 has_sni_icon || fail "the program on Wayland did not start (no icon)"
    sleep 2 # its first refresh is long over: a window would be there by now
    has_no_main_window || fail "window on the X display although the user chose Wayland"
    kill -0 "$app" 2>/dev/null || fail "the program on Wayland ended: $(cat "$WORK/app2.log")"
    end_marquel "$app"
}

start_x yes
start_compositor
serve_page "$PAGE"
test_without_a_choice_runs_on_the_x_display
test_users_wayland_choice_wins
echo "platform test passed"
