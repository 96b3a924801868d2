#!/usr/bin/env bash
# One instance per user session: a second start while the program runs ends with exit code 0
# without a window, an icon or a page fetch of its own, and brings the running window back, out of
# the notification area if it was hidden there, on top. What a crashed run leaves behind in the
# runtime directory does not keep the next start from running.
# Usage (inside netns-run): instance_test.sh MARQUEL PAGE_FILE
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1 PAGE=$2

start_marquel_with_icon() {
    start_marquel
    wait_for 5 has_tray_icon || fail "no icon"
}


second_start() { # what the running window was in
    local served
    served=$(request_count)
    timeout 10 "$MARQUEL" >"$WORK/second.log" 2>&1 &
    expect_exit_zero $! "from the second start"
    expect_shown_on_top "$WINDOW" "a second start ($1)"
    [ "$(windows_titled Marquel | wc -l)" -eq 1 ] || fail "more than one window"
    [ "$(tray_icon | wc -l)" -eq 1 ] || fail "more than one icon"
    [ "$(request_count)" -eq "$served" ] || fail "the second start fetched the page"
}

test_crashed_run_does_not_block_a_start() {
    start_marquel_with_icon
    kill -KILL "$APP"
    wait "$APP" 2>/dev/null || true
    ls "$XDG_RUNTIME_DIR"/marquel.socket "$XDG_RUNTIME_DIR"/marquel.lock >/dev/null ||
        fail "the crashed run left no socket and lock to test with"
    wait_for 5 has_no_main_window || fail "crashed window still there"
    start_marquel_with_icon
}

# A run that crashed between creating its lock and writing it leaves an empty one; garbage in the
# lock is read the same way. The next start takes it over, so a second start still comes to it.
test_unreadable_lock_is_taken_over() {
    local content
    for content in "" "garbage"; do
        kill -KILL "$APP"
        wait "$APP" 2>/dev/null || true
        printf '%s' "$content" >"$XDG_RUNTIME_DIR/marquel.lock"
        wait_for 5 has_no_main_window || fail "crashed window still there"
        start_marquel_with_icon
        grep -q "^$APP\$" "$XDG_RUNTIME_DIR/marquel.lock" || fail "lock '$content' not taken over"
    done
}

test_second_start_brings_the_window_back() {
    second_start "shown"
    minimise
    second_start "hidden in the notification area"
}

start_x yes
serve_page "$PAGE"
test_crashed_run_does_not_block_a_start
test_unreadable_lock_is_taken_over
test_second_start_brings_the_window_back
wmctrl -i -c "$WINDOW"
expect_exit_zero "$APP" "after close"
echo "instance test passed"
