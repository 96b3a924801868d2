#!/usr/bin/env bash
# The shipped binary in a real window: no window before the first refresh has returned, then the
# always-on-top "Marquel" window at its place with yellow titles, pixel for pixel as it has always
# been drawn; closing it ends the program with exit code 0. At 120 dots per inch the layout scales
# and the bullets keep their own pixels. Without a server: one error box, never a window, exit
# code 0.
# Usage (inside netns-run): window_test.sh MARQUEL PAGE_FILE BULLET_JPEG [SCREENSHOT [DPI_SHOT]]
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1 PAGE=$2 BULLET=$3 SHOT=${4:-} DPI_SHOT=${5:-}

frame_origin() { # the window manager's frame around the client: "x y"
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r left _ top _ <<<"$extents"
    read -r x y _ _ < <(client_geometry "$1")
    echo "$((x - left)) $((y - top))"
}

yellow_pixels() { # window
    read -r x y w h < <(client_geometry "$1")
    import -window root -crop "${w}x${h}+${x}+${y}" "$WORK/window.png"
    /usr/bin/convert "$WORK/window.png" -fx '(r>0.6 && g>0.6 && b<0.3)' \
        -format '%[fx:round(mean*w*h)]' info:
}

# The sample page's window as the program has always drawn it, before any keyboard use.
WINDOW_PICTURE=$(dirname "$0")/../fixtures/window_sample_page.png
differing_pixels() { /usr/bin/compare -metric AE "$1" "$WINDOW_PICTURE" null: 2>&1 || true; }
looks_as_it_always_did() { # window
    yellow_pixels "$1" >/dev/null
    [ "$(differing_pixels "$WORK/window.png")" = 0 ]
}

test_window_after_first_refresh() {
    serve_page "$PAGE" --delay 2
    "$MARQUEL" >"$WORK/app.log" 2>&1 &
    local app=$!
    sleep 1
    has_no_main_window || fail "window shown before the first refresh returned"
    wait_for 15 has_main_window || fail "no window after the first refresh"
    local window
    window=$(main_window)
    wait_for 5 has_frame "$window" || fail "no frame"
    window_state "$window" | grep -q _NET_WM_STATE_ABOVE || fail "window is not always on top"
    read -r _ _ w h < <(client_geometry "$window")
    [ "$w x $h" = "229 x 206" ] || fail "client area is $w x $h"
    [ "$(frame_origin "$window")" = "361 111" ] || fail "frame at $(frame_origin "$window")"
    xprop -id "$window" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "maximising offered"
    local yellow
    yellow=$(yellow_pixels "$window")
    [ "$yellow" -gt 200 ] || fail "only $yellow yellow pixels: no titles drawn"
    wait_for 5 looks_as_it_always_did "$window" ||
        fail "the window differs from $WINDOW_PICTURE in $(differing_pixels "$WORK/window.png") pixels"
    [ -z "$SHOT" ] || screenshot "$SHOT"
    wmctrl -i -c "$window"
    expect_exit_zero "$app" "after close"
}

test_failed_start_shows_one_box_and_no_window() {
    "$MARQUEL" >"$WORK/app2.log" 2>&1 &
    local app=$!
    expect_failed_start_box
    answer_error_box
    expect_exit_zero "$app" "after a failed start"
    has_no_main_window || fail "window shown after the box"
}

# Log-off ends a session's programs with SIGTERM: the program agrees, takes its window and icon
# down in order and ends with exit code 0.
test_session_end_closes_the_program_cleanly() {
    "$MARQUEL" >"$WORK/app3.log" 2>&1 &
    local app=$!
    wait_for 15 has_main_window || fail "no window"
    kill -TERM "$app"
    expect_exit_zero "$app" "after SIGTERM"
    has_no_main_window || fail "window left behind"
}

# At 120 dots per inch the layout is scaled by 1.25; the bullet keeps its own 19 x 19 pixels,
# centred in its scaled 25 x 25 box (on a whole pixel, rounded down).
test_bullet_unscaled_at_120_dpi() {
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	120"
    "$MARQUEL" >"$WORK/app4.log" 2>&1 &
    local app=$!
    wait_for 15 has_main_window || fail "no window at 120 dpi"
    local window x y w h
    window=$(main_window)
    sleep 0.5 # let it paint
    read -r x y w h < <(client_geometry "$window")
    [ "$w x $h" = "286 x 258" ] || fail "client area at 120 dpi is $w x $h"
    local left top
    left=$(awk 'BEGIN { r = 120 / 96; print 16 * r + int((25 * r - 19) / 2) }')
    top=$(awk 'BEGIN { r = 120 / 96; print 8 * r + int((25 * r - 19) / 2) }')
    import -window root -crop "19x19+$((x + left))+$((y + top))" +repage "$WORK/bullet.png"
    [ -z "$DPI_SHOT" ] || import -window root -crop "${w}x${h}+${x}+${y}" +repage "$DPI_SHOT"
    local differ
    differ=$(/usr/bin/compare -metric AE -fuzz 3% "$WORK/bullet.png" "$BULLET" null: 2>&1 || true)
    [ "${differ%% *}" = 0 ] ||
        fail "the first bullet at 120 dpi is not the 19 x 19 picture at $left,$top ($differ pixels differ)"
    wmctrl -i -c "$window"
    wait "$app" || fail "exit code $? after close"
}

start_x yes
test_window_after_first_refresh
test_session_end_closes_the_program_cleanly
test_bullet_unscaled_at_120_dpi
kill "${SESSION_PIDS[-1]}" # the page server: the next start finds nothing on port 80
wait "${SESSION_PIDS[-1]}" 2>/dev/null || true
test_failed_start_shows_one_box_and_no_window
echo "window test passed"
