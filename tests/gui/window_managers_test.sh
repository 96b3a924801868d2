#!/usr/bin/env bash
# The same short script under the window managers of the big desktops: the window stays on top,
# minimising hides it to the XEmbed tray's icon and a double click there brings it back on top,
# a second start brings the running window back, and closing ends the program.
# Usage (inside netns-run): window_managers_test.sh MARQUEL PAGE_FILE WINDOW_MANAGER
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1 PAGE=$2
export SESSION_WM=$3

double_click_icon() {
    xdotool mousemove --window "$(tray_icon)" 11 11 click --repeat 2 --delay 100 1
}

second_start_brings_it_back() {
    timeout 10 "$MARQUEL" >"$WORK/second.log" 2>&1 &
    expect_exit_zero $! "from the second start"
    expect_shown_on_top "$WINDOW" "a second start under $SESSION_WM"
}

start_session_bus
start_x yes
serve_page "$PAGE"
start_marquel
window_state "$WINDOW" | grep -q _NET_WM_STATE_ABOVE || fail "not on top under $SESSION_WM"
wait_for 5 has_tray_icon || fail "no icon in the tray under $SESSION_WM"
minimise
double_click_icon
expect_shown_on_top "$WINDOW" "a double click on the icon under $SESSION_WM"
minimise
second_start_brings_it_back
wmctrl -i -c "$WINDOW"
expect_exit_zero "$APP" "after close"
echo "window managers test passed under $SESSION_WM"
