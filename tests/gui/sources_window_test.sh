#!/usr/bin/env bash
# The shipped binary's window with a source set, under a window manager: a refresh that brings a
# new item raises one desktop notification (Notify=true) naming the feed and the title (as written,
# to a server that reads no markup in bodies), whose
# default action opens the item in the desktop's browser; the window widened by the window manager
# keeps its seven rows and shows wider titles; moved and widened, it comes back there after a
# restart, while a remembered place off every screen is ignored.
# Usage (inside netns-run): sources_window_test.sh MARQUEL_SHORT_TICK
set -euo pipefail
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/fake_desktop.sh"
session_start
MARQUEL=$1
use_fake_desktop
TICK=${MARQUEL_TICK_SECONDS:?the refresh interval of the program, in seconds}
NOTES=$WORK/notifications.log

feed() { # items...
    printf '<rss><channel><title>Nachrichten</title>%s' "$@"
    printf '<item><title>%s</title><link>http://example.jp/%s</link></item>' \
        "A rather long title about the regional railway lines and their timetables" long old old
    printf '</channel></rss>\n'
}

start_fake_notifications() {
    /usr/bin/python3 "$(dirname "$0")/fake_notifications.py" "$NOTES" >"$WORK/notes.out" 2>&1 &
    SESSION_PIDS+=($!)
    wait_for 10 grep -q ready "$WORK/notes.out" || fail "fake notification server did not start"
}

notification_count() { line_count "$NOTES"; }
has_notifications() { [ "$(notification_count)" -ge "$1" ]; }

# The rightmost column of the window that holds title yellow; -1 for none.
rightmost_yellow() {
    import -window "$WINDOW" -depth 8 txt:- 2>/dev/null | awk -F'[,:() ]+' 'BEGIN { x = -1 }
        NR > 1 && $3 > 200 && $4 > 200 && $5 < 80 && $1 + 0 > x { x = $1 + 0 } END { print x }'
}

titles_drawn_wide() { [ "$(rightmost_yellow)" -ge 229 ]; }

restart() {
    wmctrl -i -c "$WINDOW"
    expect_exit_zero "$APP" "after close"
    start_marquel_on_fake_desktop
}

test_a_new_headline_is_notified_and_opens() {
    sleep $((TICK + 1)) # a refresh with nothing new raises nothing
    [ "$(notification_count)" -eq 0 ] || fail "notified without a new headline: $(cat "$NOTES")"
    # Markup-like text that is no HTML element, so the title keeps it as written.
    replace_page feed '<item><title>Fresh &lt;news&gt; &amp;amp;</title><link>http://example.jp/fresh</link></item>'
    wait_for $((TICK * 2 + 5)) has_notifications 1 || fail "no notification of the new headline"
    sleep $((TICK + 1))
    [ "$(notification_count)" -eq 1 ] || fail "notifications: $(cat "$NOTES")"
    [ "$(cut -f2- "$NOTES")" = "$(printf 'Nachrichten\tFresh <news> &amp;\tdefault,Open')" ] ||
        fail "notification: $(cat "$NOTES")"
    dbus-send --session --type=method_call --dest=org.freedesktop.Notifications \
        /org/freedesktop/Notifications \
        test.Notifications.Invoke uint32:"$(cut -f1 "$NOTES")"
    wait_for 10 has_launches 1 || fail "the notification's action opened nothing"
    expect_launch 1 "http://example.jp/fresh"
}

test_widened_window_keeps_seven_rows_and_wider_titles() {
    local left top width height
    local right
    right=$(rightmost_yellow)
    [ "$right" -gt 150 ] && [ "$right" -lt 229 ] || fail "titles end at column $right"
    xdotool windowsize --sync "$WINDOW" 520 400
    read -r left top width height < <(client_geometry "$WINDOW")
    [ "$width" -eq 520 ] && [ "$height" -eq 206 ] || fail "widened to ${width}x${height}"
    wait_for 5 titles_drawn_wide || fail "titles stayed narrow"
}

test_moved_and_widened_window_comes_back_there() {
    local before after
    xdotool windowmove --sync "$WINDOW" 30 420
    sleep 1 # the place is written once the window has stood still for a moment
    before=$(client_geometry "$WINDOW")
    restart
    after=$(client_geometry "$WINDOW")
    [ "$after" = "$before" ] || fail "came back at $after, not at $before"
}

test_a_place_off_every_screen_is_ignored() {
    local left top width
    wmctrl -i -c "$WINDOW"
    expect_exit_zero "$APP" "after close"
    printf '{"x": 5000, "y": 5000, "width": 300}\n' >"$XDG_STATE_HOME/marquel/window.json"
    start_marquel_on_fake_desktop
    read -r left top width _ < <(client_geometry "$WINDOW")
    [ "$left $top" = "$LAYOUT_PLACE" ] || fail "placed at $left $top, not at $LAYOUT_PLACE"
    [ "$width" -eq 300 ] || fail "$width wide, not the remembered 300"
}

install_fake_browser "@ %u"
mkdir -p "$DESKTOP/config/marquel"
printf '[General]\nSource=http://%s/feed.xml\nNotify=true\n' "$MARQUEL_PAGE_HOST" \
    >"$DESKTOP/config/marquel/marquel.conf"
start_x yes
start_session_bus
start_fake_notifications
feed >"$WORK/feed.xml"
serve_page "$WORK/feed.xml"
start_marquel_on_fake_desktop
read -r left top _ _ < <(client_geometry "$WINDOW")
LAYOUT_PLACE="$left $top"
test_a_new_headline_is_notified_and_opens
test_widened_window_keeps_seven_rows_and_wider_titles
test_moved_and_widened_window_comes_back_there
test_a_place_off_every_screen_is_ignored
echo "sources window test passed"
