#!/usr/bin/env bash
# The shipped binary opens headlines in the desktop's http handler: a click on a row's bullet (its
# 3-pixel margin included) starts a fake browser with that row's link as its only argument, a
# click on a title starts nothing, each click starts its own process, a double click starts one,
# and a click while a refresh hangs is served at once and opens the link that the previous refresh
# published. A handler whose command is more than a program and the link ("env VAR=1 browser
# --flag %u") is started the desktop's way and gets its own argument and the link. A feed set with
# --source and served over https opens its items' links, and the bullet of a row it leaves empty
# opens nothing.
# Usage (inside netns-run and with-test-ca): launch_test.sh MARQUEL PAGE_FILE FEED_FILE
set -euo pipefail
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/fake_desktop.sh"
session_start
MARQUEL=$1 PAGE=$2 FEED=$3
use_fake_desktop
FETCH_DELAY=8 # seconds that the refresh of the timer tick hangs; well inside the 30 s time-out
TICK=${MARQUEL_TICK_SECONDS:?the refresh interval of the program, in seconds}

test_bullet_clicks_open_their_rows() {
    local row3 row7
    row3=$(page_link "$PAGE" 3) row7=$(page_link "$PAGE" 7)
    [ -n "$row3" ] && [ -n "$row7" ] || fail "sample page has no third or seventh headline"
    click_client 100 78 # row 3's title
    click_bullet 3
    click_client 17 $((9 + 28 * 2)) # inside row 3's box, in the margin around the picture
    click_bullet 7
    wait_for 10 has_launches 3 || fail "$(launch_count) launches after three bullet clicks"
    sleep 1 # time for a stray fourth process to show
    [ "$(launch_count)" -eq 3 ] || fail "$(launch_count) launches after three bullet clicks"
    expect_launch 1 "$row3"
    expect_launch 2 "$row3"
    expect_launch 3 "$row7"
    [ "$(launch_pids | sort -u | wc -l)" -eq 3 ] || fail "the launches share a process"
}

answer_count() { line_count "$WORK/answered.log"; }
has_answers_beyond() { [ "$(answer_count)" -gt "$1" ]; }

# Every request so far is answered; SERVED is their count. The requests are counted first, so one
# that arrives in between is not among them.
all_answered() {
    SERVED=$(request_count)
    [ "$(answer_count)" -ge "$SERVED" ]
}

# A tick's refresh hangs; a click meanwhile opens the link that the refresh before it published.
test_click_during_a_hanging_refresh() {
    local old new before
    old=$(page_link "$PAGE" 3)
    echo "$FETCH_DELAY" >"$WORK/delay" # every refresh from now on hangs
    wait_for $((FETCH_DELAY + TICK + 5)) all_answered || fail "a refresh was never answered"
    # A new link and a new title: the title shows when the window has published the slow answer.
    replace_page sed 's#/int/a003\.html">#/int/b003.html">New #' "$PAGE"
    new=$(page_link "$WORK/page.html" 3)
    [ "$new" != "$old" ] || fail "the changed page keeps row 3's link"
    wait_for $((TICK + 5)) has_requests_beyond "$SERVED" || fail "no refresh on the tick"
    click_bullet 3
    wait_for 5 has_launches 4 || fail "a click during the fetch was not served"
    [ "$(answer_count)" -eq "$SERVED" ] || fail "served only after the fetch ended"
    expect_launch 4 "$old"
    before=$(window_picture)
    rm "$WORK/delay"
    wait_for $((FETCH_DELAY + 5)) has_answers_beyond "$SERVED" ||
        fail "the slow refresh was never answered"
    wait_for 5 window_picture_differs "$before" || fail "the slow answer was never shown"
    click_bullet 3
    wait_for 5 has_launches 5 || fail "no launch after the slow refresh"
    expect_launch 5 "$new"
}

window_picture() { import -window "$WINDOW" rgb:- | md5sum; }
window_picture_differs() { [ "$(window_picture)" != "$1" ]; }

test_double_click_opens_the_row_once() {
    local row5 before left top
    row5=$(page_link "$WORK/page.html" 5)
    before=$(launch_count)
    read -r left top _ _ < <(client_geometry "$WINDOW")
    xdotool mousemove --sync $((left + 28)) $((top + 20 + 28 * 4)) click --repeat 2 --delay 80 1 \
        mousemove --sync 0 0
    wait_for 5 has_launches $((before + 1)) || fail "a double click started nothing"
    sleep 1 # time for a second process to show
    [ "$(launch_count)" -eq $((before + 1)) ] ||
        fail "a double click started $(($(launch_count) - before)) browsers"
    expect_launch $((before + 1)) "$row5"
}

test_no_process_outlives_its_launch() {
    local pid
    for pid in $(launch_pids); do
        wait_for 5 test ! -e "/proc/$pid" || fail "fake browser $pid still runs"
    done
    [ -z "$(ps -o pid= --ppid "$APP")" ] || fail "marquel keeps child processes: $(ps --ppid "$APP")"
    wmctrl -i -c "$WINDOW"
    expect_exit_zero "$APP" "after close"
}

test_launcher_started_the_desktops_way() {
    install_fake_browser "env MARQUEL_A=1 @ --flag %u"
    rm -f "$LAUNCHES"
    start_marquel_on_fake_desktop
    local row2
    row2=$(page_link "$WORK/page.html" 2)
    click_bullet 2
    wait_for 10 has_launches 1 || fail "the launcher started nothing"
    expect_launch 1 --flag "$row2"
    test_no_process_outlives_its_launch
}

# The feed's second item has a relative link: it opens resolved against the feed's https address.
# Its two items leave row 7 empty.
test_source_over_https_opens_the_items_link() {
    install_fake_browser "@ %u"
    rm -f "$LAUNCHES"
    python3 "$(dirname "$0")/../support/tls_server.py" "$MARQUEL_TEST_CERTS/good.pem" \
        "$MARQUEL_TEST_CERTS/good.key" "$FEED" >"$WORK/tls.out" &
    SESSION_PIDS+=($!)
    wait_for 10 grep -q ready "$WORK/tls.out" || fail "https server did not start"
    start_marquel_on_fake_desktop --source "https://$MARQUEL_PAGE_HOST/feeds/top.xml"
    click_bullet 7
    click_bullet 2
    wait_for 10 has_launches 1 || fail "a click on the feed's row started nothing"
    sleep 1 # time for a stray second process to show
    [ "$(launch_count)" -eq 1 ] || fail "the empty row's bullet started a browser"
    expect_launch 1 "https://$MARQUEL_PAGE_HOST/20231212/eco/b002.html"
    test_no_process_outlives_its_launch
}

install_fake_browser "@ %u"
start_x yes
serve_page "$PAGE" --delay-file "$WORK/delay" --answered "$WORK/answered.log"
start_marquel_on_fake_desktop
test_bullet_clicks_open_their_rows
test_click_during_a_hanging_refresh
test_double_click_opens_the_row_once
test_no_process_outlives_its_launch
test_launcher_started_the_desktops_way
test_source_over_https_opens_the_items_link
echo "launch test passed"
