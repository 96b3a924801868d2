#!/usr/bin/env bash
# A set source that fails once the window is up, in the short-tick build: a 404, a login wanted
# (401) and a hang after a good first refresh each open no box over the ticks that follow and keep
# the rows; the source's host and the reason are in the failing-sources mark's tooltip text (its
# accessible description) and in the window's accessible description, until it answers again;
# each change of state is one line on stderr. Then a source that wants a login gets it from its
# address or from the file $NETRC names, and the password shows in no log line, cache file or
# accessible text.
# Usage (inside netns-run): failures_test.sh MARQUEL FEED_FILE
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1 FEED=$2
TICK=${MARQUEL_TICK_SECONDS:?the refresh interval of the program, in seconds}
BOUND=${MARQUEL_TIME_OUT_SECONDS:?the bound of one refresh of a source in the program, in seconds}
TREE="$(dirname "$0")/atspi_tree.py"
HOST=$MARQUEL_PAGE_HOST

tree() { /usr/bin/python3 "$TREE" "$@"; }
# The window's description and the mark's both hold this line.
failing_shown() { [ "$(tree failing | grep -cxF "$1")" -eq 2 ]; }
nothing_failing() { [ -z "$(tree failing | tr -d '\n')" ]; }
has_rows() { [ -n "$(tree buttons | head -n1)" ]; }
log_lines() { grep '^marquel.refresh: ' "$WORK/app.log" || true; }

# Fails the source with what the command sets up, and expects `why` shown without a box for the
# next `ticks` ticks, then its recovery once the command's file is gone.
expect_quiet_failure() { # why ticks file command...
    local why=$1 ticks=$2 file=$3 rows
    shift 3
    rows=$(tree buttons)
    "$@"
    wait_for $((BOUND + TICK + 10)) failing_shown "$HOST: $why" ||
        fail "not shown as failing with $why: $(tree failing | paste -sd'|')"
    local seen
    seen=$(request_count)
    wait_for $((ticks * (TICK + BOUND) + 5)) has_requests_beyond $((seen + ticks - 1)) ||
        fail "no $ticks ticks after $why"
    has_no_error_box || fail "an error box after $why"
    [ "$(tree buttons)" = "$rows" ] || fail "the rows changed after $why"
    failing_shown "$HOST: $why" || fail "$why no longer shown while failing"
    rm "$file"
    wait_for $((BOUND + TICK + 10)) nothing_failing || fail "still shown failing after $why ended"
}

test_failures_after_a_good_start_open_no_box() {
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_CACHE_HOME="$WORK/cache1"
    start_marquel --source "http://$HOST/feed.xml"
    wait_for 10 has_rows || fail "no rows at start"
    nothing_failing || fail "failing at start: $(tree failing)"
    expect_quiet_failure "404 Not Found" 2 "$WORK/status" eval 'echo 404 >"$WORK/status"'
    expect_quiet_failure "401 Unauthorized (the server wants a login: put it in ~/.netrc, readable by you alone, or in the address as https://user:password@host/...)" \
        1 "$WORK/status" eval 'echo 401 >"$WORK/status"'
    expect_quiet_failure "Timed out after $BOUND s" 1 "$WORK/delay" \
        eval 'echo $((BOUND + 10)) >"$WORK/delay"'
    local want
    want=$(printf 'marquel.refresh: %s\n' "$HOST: failing: 404 Not Found" "$HOST: answering again" \
        "$HOST: failing: 401 Unauthorized (the server wants a login: put it in ~/.netrc, readable by you alone, or in the address as https://user:password@host/...)" \
        "$HOST: answering again" "$HOST: failing: Timed out after $BOUND s" "$HOST: answering again")
    [ "$(log_lines)" = "$want" ] || fail "log lines: $(log_lines | paste -sd'|')"
    wmctrl -i -c "$WINDOW"
    expect_exit_zero "$APP" "after close"
}

expect_no_password() { # where
    local found
    found=$( (cat "$WORK/app.log"; tree roles; tree descriptions; tree failing
        grep -rl s3cret "$XDG_CACHE_HOME" "$WORK/runtime" 2>/dev/null; ls -R "$XDG_CACHE_HOME") |
        grep -F s3cret || true)
    [ -z "$found" ] || fail "the password shows with $1: $found"
}

test_a_login_from_the_address_or_netrc() {
    export XDG_CACHE_HOME="$WORK/cache2"
    start_marquel --source "http://user:s3cret@$HOST/feed.xml"
    wait_for 10 has_rows || fail "no rows with the login in the address"
    expect_no_password "the login in the address"
    wmctrl -i -c "$WINDOW"
    expect_exit_zero "$APP" "after close"
    export XDG_CACHE_HOME="$WORK/cache3" NETRC="$WORK/netrc"
    printf 'machine %s login user password s3cret\n' "$HOST" >"$NETRC"
    start_marquel --source "http://$HOST/feed.xml"
    wait_for 10 has_rows || fail "no rows with the login in netrc"
    expect_no_password "the login in netrc"
}

start_x yes
start_accessibility_bus
serve_page "$FEED" --status-file "$WORK/status" --delay-file "$WORK/delay"
SERVER=${SESSION_PIDS[-1]}
test_failures_after_a_good_start_open_no_box
kill "$SERVER"
wait_for 5 bash -c '! exec 9<>/dev/tcp/127.0.0.1/80' 2>/dev/null || fail "the server stays"
serve_page "$FEED" --login user:s3cret
test_a_login_from_the_address_or_netrc
echo "failures test passed"
