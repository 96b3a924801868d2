#!/usr/bin/env bash
# The shipped binary's error box, for a page cut short: the server announces the page's length and
# closes after part of it. At start that is a failed start: one box, no window, exit code 0. While
# the window shows, the refresh of a timer tick that gets such a page opens one box, stacked above the always-on-top window and centred on it; the rows stay as they
# were, and once the box is answered the window stays and closing it ends the program with exit
# code 0.
# Usage (inside netns-run): error_box_test.sh MARQUEL PAGE_FILE
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1 PAGE=$2
TICK=${MARQUEL_TICK_SECONDS:?the refresh interval of the program, in seconds}

centred_on() { # box window: the box's centre lies on the window (the frames differ in height)
    local x y w h bx by bw bh
    read -r x y w h < <(client_geometry "$2")
    read -r bx by bw bh < <(client_geometry "$1")
    local cx=$((bx + bw / 2)) cy=$((by + bh / 2))
    [ "$cx" -ge "$x" ] && [ "$cx" -lt $((x + w)) ] && [ "$cy" -ge "$y" ] && [ "$cy" -lt $((y + h)) ]
}

CUT_AFTER=1536 # bytes: the page is cut inside its headline block

test_page_cut_short_at_start_is_a_failed_start() {
    echo "$CUT_AFTER" >"$WORK/short"
    "$MARQUEL" >"$WORK/app0.log" 2>&1 &
    local app=$!
    expect_failed_start_box
    answer_error_box
    expect_exit_zero "$app" "after a failed start"
    rm "$WORK/short"
}

test_page_cut_short_on_a_tick_keeps_the_rows_under_a_box_above_the_window() {
    "$MARQUEL" >"$WORK/app.log" 2>&1 &
    local app=$!
    wait_for 15 has_main_window || fail "no window after the first refresh"
    local window
    window=$(main_window)
    sleep 0.5 # painted
    import -window "$window" "$WORK/before.png"
    echo "$CUT_AFTER" >"$WORK/short" # the next tick's refresh gets the page cut short
    wait_for $((TICK + 10)) has_error_box || fail "no error box after the failed refresh"
    # The refreshes of later ticks hang until the test is over: the rows it compares are the ones
    # the failed refresh left.
    echo 20 >"$WORK/delay"
    expect_one_box_above_main_window
    centred_on "$(error_boxes)" "$window" ||
        fail "box at $(client_geometry "$(error_boxes)") not on the window at $(client_geometry "$window")"
    answer_error_box
    wait_for 5 has_no_error_box || fail "box stayed after Return"
    [ "$(main_window)" = "$window" ] || fail "window gone after the box"
    sleep 0.5 # repainted where the box was
    import -window "$window" "$WORK/after.png"
    [ "$(/usr/bin/compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1)" = 0 ] ||
        fail "the rows changed after a page cut short"
    wmctrl -i -c "$window"
    expect_exit_zero "$app" "after close"
}

start_x yes
serve_page "$PAGE" --short-file "$WORK/short" --delay-file "$WORK/delay"
test_page_cut_short_at_start_is_a_failed_start
test_page_cut_short_on_a_tick_keeps_the_rows_under_a_box_above_the_window
echo "error box test passed"
