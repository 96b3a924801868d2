#!/usr/bin/env bash
# The shipped binary's error box while the window shows: a refresh that fails on the first tick
# (60 s after the start; the page server is gone by then) opens one box, stacked above the
# always-on-top window and centred on it; once it is answered the window stays and closing it
# ends the program with exit code 0.
# Usage (inside netns-run): error_box_test.sh MARQUEL PAGE_FILE
source "$(dirname "$0")/session.sh"
MARQUEL=$1 PAGE=$2

centred_on() { # box window: the box's centre lies on the window (the frames differ in height)
    local x y w h bx by bw bh
    read -r x y w h < <(client_geometry "$2")
    read -r bx by bw bh < <(client_geometry "$1")
    local cx=$((bx + bw / 2)) cy=$((by + bh / 2))
    [ "$cx" -ge "$x" ] && [ "$cx" -lt $((x + w)) ] && [ "$cy" -ge "$y" ] && [ "$cy" -lt $((y + h)) ]
}

no_error_box() { ! has_error_box; }

test_failed_refresh_box_is_above_the_window() {
    serve_page "$PAGE"
    "$MARQUEL" >"$WORK/app.log" 2>&1 &
    local app=$!
    wait_for 15 has_main_window || fail "no window after the first refresh"
    local window
    window=$(main_window)
    kill "${SESSION_PIDS[-1]}" # the page server: the tick's refresh finds nothing on port 80
    wait "${SESSION_PIDS[-1]}" 2>/dev/null || true
    wait_for 75 has_error_box || fail "no error box after the failed refresh"
    expect_one_box_above_main_window
    centred_on "$(error_boxes)" "$window" ||
        fail "box at $(client_geometry "$(error_boxes)") not on the window at $(client_geometry "$window")"
    xdotool windowactivate --sync "$(error_boxes)" key Return
    wait_for 5 no_error_box || fail "box stayed after Return"
    [ "$(main_window)" = "$window" ] || fail "window gone after the box"
    wmctrl -i -c "$window"
    local status=0
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "exit code $status after close"
}

start_x yes
test_failed_refresh_box_is_above_the_window
echo "error box test passed"
