#!/usr/bin/env bash
# The shipped binary's start with a source: --help, --version and bad command lines answer in the
# terminal without a display; an invalid Source in the settings file is a failed start with one
# box, and so is a settings file that is a FIFO; a --source feed fills the window, winning over
# that file, and a second start within the feed's max-age shows its rows from the cache in
# $XDG_CACHE_HOME/marquel/ without a request.
# Usage (inside netns-run): start_test.sh MARQUEL FEED_FILE
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1 FEED=$2

# Runs marquel without a display: "exit-code stdout-lines stderr-lines".
run_without_display() {
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$MARQUEL" "$@" \
        >"$WORK/out" 2>"$WORK/err" </dev/null || status=$?
    echo "$status $(wc -l <"$WORK/out") $(wc -l <"$WORK/err")"
}

test_command_line_answers_in_the_terminal() {
    local result
    result=$(run_without_display --help)
    [[ $result == "0 "*" 0" ]] || fail "--help: $result"
    grep -q -- "--source <URL>" "$WORK/out" || fail "--help shows no --source"
    grep -q "marquel.conf" "$WORK/out" || fail "--help shows no settings file"
    [ "$(run_without_display --version)" = "0 1 0" ] || fail "--version: $(cat "$WORK/out")"
    grep -qx "marquel [0-9.]*" "$WORK/out" || fail "--version prints $(cat "$WORK/out")"
    for bad in "--bogus" "--source ftp://x.jp/" "--source" "stray"; do
        # shellcheck disable=SC2086
        [ "$(run_without_display $bad)" = "1 0 1" ] || fail "$bad: $(cat "$WORK/err")"
    done
    run_without_display --source ftp://x.jp/ >/dev/null
    grep -q "ftp://x.jp/" "$WORK/err" || fail "the refused --source is not named"
}

test_invalid_settings_file_is_a_failed_start() {
    mkdir -p "$WORK/config/marquel"
    printf '[General]\nSource=gopher://x.jp/\n' >"$WORK/config/marquel/marquel.conf"
    XDG_CONFIG_HOME=$WORK/config "$MARQUEL" >"$WORK/app1.log" 2>&1 &
    local app=$!
    expect_failed_start_box
    answer_error_box
    expect_exit_zero "$app" "after a failed start"
    [ ! -s "$WORK/requests.log" ] || fail "fetched although the start failed"
}

# Opening a FIFO would wait for a writer forever: the start fails with its box instead.
test_settings_fifo_is_a_failed_start() {
    mkdir -p "$WORK/fifo-config/marquel"
    mkfifo "$WORK/fifo-config/marquel/marquel.conf"
    XDG_CONFIG_HOME=$WORK/fifo-config timeout 30 "$MARQUEL" >"$WORK/app-fifo.log" 2>&1 &
    local app=$!
    expect_failed_start_box
    answer_error_box
    expect_exit_zero "$app" "after a failed start with a FIFO"
}

test_command_line_source_wins() {
    XDG_CONFIG_HOME=$WORK/config "$MARQUEL" --source "http://$MARQUEL_PAGE_HOST/feeds/top.xml" \
        >"$WORK/app2.log" 2>&1 &
    local app=$!
    wait_for 15 has_main_window || fail "no window for the feed: $(cat "$WORK/app2.log")"
    has_no_error_box || fail "an error box beside the window"
    grep -qx "/feeds/top.xml" "$WORK/requests.log" || fail "the feed was not fetched"
    wmctrl -i -c "$(main_window)"
    expect_exit_zero "$app" "after close"
}

test_a_fresh_feed_is_not_fetched_again_after_a_restart() {
    "$MARQUEL" --source "http://$MARQUEL_PAGE_HOST/feeds/top.xml" >"$WORK/app3.log" 2>&1 &
    local app=$!
    wait_for 15 has_main_window || fail "no window from the cache: $(cat "$WORK/app3.log")"
    has_error_box && fail "an error box beside the window"
    [ "$(grep -cx "/feeds/top.xml" "$WORK/requests.log")" = 1 ] ||
        fail "the fresh feed was fetched again"
    # Only the one file of the one source (fontconfig keeps its own cache beside it).
    [ "$(find "$XDG_CACHE_HOME/marquel" -type f -name '*.json' | wc -l)" = 1 ] ||
        fail "not one cache file: $(find "$XDG_CACHE_HOME/marquel")"
    [ "$(find "$XDG_CACHE_HOME/marquel" | wc -l)" = 2 ] || fail "more in the cache folder"
    wmctrl -i -c "$(main_window)"
    expect_exit_zero "$app" "after close"
}

test_command_line_answers_in_the_terminal
start_x yes
serve_page "$FEED" --cache-control max-age=600
test_invalid_settings_file_is_a_failed_start
test_settings_fifo_is_a_failed_start
test_command_line_source_wins
test_a_fresh_feed_is_not_fetched_again_after_a_restart
echo "start test passed"
