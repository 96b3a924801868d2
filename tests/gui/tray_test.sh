#!/usr/bin/env bash
# The shipped binary's notification-area icon under an XEmbed tray host: the icon comes before the
# window; minimising by the minimise box or by the window manager takes the window and its
# taskbar entry away; a double click with button 1 or 3 brings the window back where it was, on
# top; single clicks do nothing; the rows are refreshed while hidden; closing removes the icon.
# Usage (inside netns-run): tray_test.sh MARQUEL PAGE_FILE SCREENSHOT_DIR
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1 PAGE=$2 SHOTS=$3
DELAY=3 # every answer of the page server comes this late
# A refresh waits this much longer while the checks made during the first one run (they may take
# longer than DELAY on a busy machine).
FIRST_HOLD=10
TICK=${MARQUEL_TICK_SECONDS:?the refresh interval of the program, in seconds}

double_click_icon() { # button
    xdotool mousemove --window "$(tray_icon)" 11 11 click --repeat 2 --delay 100 "$1"
}

geometry_is() { [ "$(client_geometry "$1")" = "$2" ]; }

expect_restored_at() { # window, client geometry before
    expect_shown_on_top "$1" "a double click"
    # The window manager may place the mapped frame before the program's own position arrives.
    wait_for 3 geometry_is "$1" "$2" || fail "restored at $(client_geometry "$1"), not $2"
    wait_for 5 sh -c "xprop -root _NET_ACTIVE_WINDOW | grep -q $(hex "$1")" ||
        fail "restored window is not the active one"
}

minimise_by_box() { # window: click the minimise box on the window manager's title bar
    read -r x y w _ < <(client_geometry "$1")
    xdotool mousemove $((x + w - 42)) $((y - 10)) click 1
}

crop_screen() { # x y w h file
    import -window root -crop "$3x$4+$1+$2" "$5"
}

test_icon_before_the_window() {
    wait_for 5 has_tray_icon || fail "no icon in the tray during the first refresh"
    has_no_main_window || fail "window shown before the first refresh returned"
    read -r x y _ _ < <(client_geometry "$(tray_icon)")
    crop_screen $((x - 40)) $((y - 4)) 70 30 "$SHOTS/screenshot-tray.png"
    double_click_icon 1
    sleep 0.5
    has_no_main_window || fail "a double click during the first refresh showed the window"
    rm "$WORK/hold" # the server reads it after DELAY: a first refresh still waiting then is held
}

test_single_clicks_do_nothing() { # window
    local windows
    windows=$(xdotool search --onlyvisible --classname '^marquel$' | wc -l)
    xdotool mousemove --window "$(tray_icon)" 11 11 click 1 sleep 0.4 click 3 sleep 0.4
    xwininfo -id "$1" | grep -q IsViewable || fail "a single click hid the window"
    [ "$(xdotool search --onlyvisible --classname '^marquel$' | wc -l)" = "$windows" ] ||
        fail "a single click opened a window (a menu?)"
}

test_minimise_box_and_restore_by_left_double_click() { # window
    local before
    before=$(client_geometry "$1")
    minimise_by_box "$1"
    wait_for 5 is_hidden "$1" || fail "the minimise box left the window or its taskbar entry"
    has_tray_icon || fail "icon gone after minimising"
    double_click_icon 1
    expect_restored_at "$1" "$before"
}

hidden_rows_page() {
    local row
    echo '<!---midashi-->'
    for row in 1 2 3 4 5 6 7; do
        echo "<a href=\"http://127.0.0.1/$row\">Refreshed while hidden $row</a><br>"
    done
    echo '<!---/midashi-->'
}

# A tick that comes while the window is hidden refreshes the rows without showing it.
test_refresh_while_hidden_shows_after_right_double_click() { # window
    local before
    before=$(client_geometry "$1")
    read -r x y w h <<<"$before"
    crop_screen "$x" "$y" "$w" "$h" "$WORK/rows-before.png"
    xdotool windowminimize "$1"
    wait_for 5 is_hidden "$1" || fail "the window manager's iconify left the window shown"
    local served
    served=$(request_count)
    replace_page hidden_rows_page
    wait_for $((TICK + 10)) has_requests_beyond "$served" || fail "no refresh while hidden"
    sleep $((DELAY + 1))
    is_hidden "$1" || fail "the refresh showed the window"
    double_click_icon 3
    expect_restored_at "$1" "$before"
    sleep 0.3
    crop_screen "$x" "$y" "$w" "$h" "$WORK/rows-after.png"
    cp "$WORK/rows-after.png" "$SHOTS/screenshot-restored.png"
    local changed
    changed=$(/usr/bin/compare -metric AE "$WORK/rows-before.png" "$WORK/rows-after.png" null: \
        2>&1 || true)
    [ "${changed%% *}" -gt 500 ] || fail "rows look the same after the refresh ($changed pixels differ)"
}

test_close_removes_the_icon() { # window, app
    wmctrl -i -c "$1"
    wait_for 2 has_no_tray_icon || fail "icon still there after close"
    expect_exit_zero "$2" "after close"
}

start_x yes
echo "$FIRST_HOLD" >"$WORK/hold"
serve_page "$PAGE" --delay "$DELAY" --delay-file "$WORK/hold"
"$MARQUEL" >"$WORK/app.log" 2>&1 &
APP=$!
test_icon_before_the_window
wait_for $((DELAY + FIRST_HOLD + 10)) has_main_window || fail "no window after the first refresh"
WINDOW=$(main_window)
wait_for 5 has_frame "$WINDOW" || fail "no frame"
test_single_clicks_do_nothing "$WINDOW"
test_minimise_box_and_restore_by_left_double_click "$WINDOW"
test_refresh_while_hidden_shows_after_right_double_click "$WINDOW"
test_close_removes_the_icon "$WINDOW" "$APP"
echo "tray test passed"
