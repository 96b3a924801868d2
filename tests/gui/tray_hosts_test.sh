#!/usr/bin/env bash
# The shipped binary with notification areas that come and go: when the area goes away while the
# window is hidden in it, the window comes back on top within a few seconds; when an area comes
# back, so does the icon. Three kinds of area: an XEmbed tray (trayer), a StatusNotifier host that
# runs its own watcher (the watcher ends with it and a new one knows nothing of the icon), and a
# host whose watcher runs apart and stays. Under a StatusNotifier host, a click on the icon in the
# host's bar (the host's activation) brings the window back. With no notification area at all
# the start shows the window without a box and minimising leaves it iconified with its taskbar
# entry; an area of either kind that starts later gets the icon, and minimising then hides to it.
# Usage (inside netns-run): tray_hosts_test.sh MARQUEL PAGE_FILE
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1 PAGE=$2

close_marquel() {
    wmctrl -i -c "$WINDOW"
    expect_exit_zero "$APP" "after close"
}

stop() { # process id
    kill "$1"
    wait "$1" 2>/dev/null || true
}

test_xembed_tray() {
    start_tray
    start_marquel
    wait_for 5 has_tray_icon || fail "no icon in the XEmbed tray"
    minimise
    stop "$TRAY_PID"
    expect_shown_on_top "$WINDOW" "the XEmbed tray went away"
    start_tray
    wait_for 5 has_tray_icon || fail "icon not back in the new XEmbed tray"
    close_marquel
    stop "$TRAY_PID"
}

# Iconified by the window manager and still in its client list: the taskbar entry stays.
is_iconified() { xprop -id "$1" WM_STATE | grep -q Iconic && in_client_list "$1"; }

test_no_area_at_start_then_one_starts() { # how to start an area, how to restore from its icon
    start_marquel
    has_no_error_box || fail "an error box without a notification area"
    xdotool windowminimize "$WINDOW"
    wait_for 5 is_iconified "$WINDOW" || fail "minimising without a notification area: not iconified"
    sleep 0.5
    is_iconified "$WINDOW" || fail "minimising without a notification area took the taskbar entry"
    wmctrl -i -a "$WINDOW"
    expect_shown_on_top "$WINDOW" "activation from the taskbar"
    $1
    wait_for 5 has_any_icon || fail "no icon in the notification area that started later ($1)"
    minimise
    $2
    expect_shown_on_top "$WINDOW" "$2 in the notification area that started later"
    close_marquel
}

has_any_icon() { has_tray_icon || has_sni_icon; }
double_click_tray_icon() { xdotool mousemove --window "$(tray_icon)" 11 11 click --repeat 2 --delay 100 1; }
start_sni_host_and_watcher() { start_sni_host -w; }

click_sni_icon() {
    local x y
    read -r x y < <(sni_icon_middle)
    xdotool mousemove --sync "$x" "$y" click 1 mousemove 0 0
}

test_sni_host_with_its_own_watcher() {
    start_sni_host -w
    start_marquel
    wait_for 5 has_sni_icon || fail "no icon in the StatusNotifier host's bar"
    minimise
    click_sni_icon
    expect_shown_on_top "$WINDOW" "a click on the StatusNotifier icon"
    minimise
    stop "$SNI_HOST_PID"
    expect_shown_on_top "$WINDOW" "the StatusNotifier host and its watcher went away"
    start_sni_host -w
    wait_for 5 has_sni_icon || fail "icon not back with a new StatusNotifier host and watcher"
    minimise
    click_sni_icon
    expect_shown_on_top "$WINDOW" "a click on the icon in the new host"
    close_marquel
    stop "$SNI_HOST_PID"
}

test_sni_host_whose_watcher_stays() {
    start_sni_watcher
    start_sni_host
    start_marquel
    wait_for 5 has_sni_icon || fail "no icon in the StatusNotifier host's bar"
    minimise
    stop "$SNI_HOST_PID"
    expect_shown_on_top "$WINDOW" "the StatusNotifier host went away (its watcher stayed)"
    start_sni_host
    wait_for 5 has_sni_icon || fail "icon not back with a new StatusNotifier host"
    close_marquel
    stop "$SNI_HOST_PID"
    stop "$SNI_WATCHER_PID"
}

start_x no
start_session_bus
serve_page "$PAGE"
test_no_area_at_start_then_one_starts start_tray double_click_tray_icon
stop "$TRAY_PID"
test_no_area_at_start_then_one_starts start_sni_host_and_watcher click_sni_icon
stop "$SNI_HOST_PID"
test_xembed_tray
test_sni_host_with_its_own_watcher
test_sni_host_whose_watcher_stays
echo "tray hosts test passed"
