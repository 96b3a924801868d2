#!/usr/bin/env bash
# A start with three sources, one of them slow to answer: the window comes with the two others'
# new rows and the slow one's cached rows before the slow one has answered, and its new rows join
# when it answers, marked no newer than the others; a late failure shows as the failing-sources
# mark, without a box; closing the window while it is still awaited ends the program at once.
# Usage (inside netns-run): late_source_test.sh MARQUEL
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1
TREE="$(dirname "$0")/atspi_tree.py"

tree() { /usr/bin/python3 "$TREE" "$@"; } # Debian's python, which has pyatspi
rows() { tree buttons | sed '/^$/d' | paste -sd'|'; } # the seventh row is empty
rows_are() { [ "$(rows)" = "$1" ]; }
gamma_answers() { line_count "$WORK/gamma-answered"; }
# The window's description and the failing-sources mark's both hold this line.
failing_shown() { [ "$(tree failing | grep -cxF "$1")" -eq 2 ]; }

feed() { # name, word in its titles, hour of its newest item
    cat <<FEED
<rss><channel><title>$1</title>
<item><title>$1 $2 one</title><link>http://$1.example/$2/1</link><pubDate>Sat, 12 Dec 2026 $3:30:00 GMT</pubDate></item>
<item><title>$1 $2 two</title><link>http://$1.example/$2/2</link><pubDate>Sat, 12 Dec 2026 $3:00:00 GMT</pubDate></item>
</channel></rss>
FEED
}

serve() { # port, name, page_server.py options...
    local port=$1 name=$2
    shift 2
    python3 "$(dirname "$0")/../../scripts/lib/page_server.py" --port "$port" \
        --page "$WORK/$name.xml" "$@" &
    SESSION_PIDS+=("$!")
    wait_for 10 bash -c "exec 9<>/dev/tcp/127.0.0.1/$port" || fail "server of $name did not start"
}

close_window() {
    wmctrl -i -c "$WINDOW"
    wait_for 10 bash -c "! kill -0 $APP" || fail "still running after the window closed"
    expect_exit_zero "$APP" "after close"
}

test_a_late_source_joins_when_it_answers() {
    start_marquel --source "$alpha" --source "$beta" --source "$gamma"
    wait_for 10 rows_are "gamma old one|gamma old two|alpha old one|alpha old two|beta old one|beta old two" ||
        fail "first start's rows: $(rows)"
    close_window
    feed alpha new 14 >"$WORK/alpha.xml"
    feed beta new 13 >"$WORK/beta.xml"
    feed gamma new 15 >"$WORK/gamma.xml"
    echo 20 >"$WORK/delay"
    start_marquel --source "$alpha" --source "$beta" --source "$gamma"
    [ "$(gamma_answers)" -eq 1 ] || fail "the window waited for the slow source"
    rows_are "alpha new one|alpha new two|beta new one|beta new two|gamma old one|gamma old two" ||
        fail "rows before the slow source answered: $(rows)"
    wait_for 30 rows_are "gamma new one|gamma new two|alpha new one|alpha new two|beta new one|beta new two" ||
        fail "rows once the slow source answered: $(rows)"
    # They are the start's rows, as they would have been without the wait.
    local descriptions
    descriptions=$(tree descriptions)
    ! grep -q ' / New' <<<"$descriptions" || fail "marked new: $descriptions"
    has_no_error_box || fail "an error box"
    ! grep -q '^marquel.refresh: ' "$WORK/app.log" || fail "log: $(cat "$WORK/app.log")"
    close_window
}

test_a_late_failure_shows_without_a_box() {
    local answered
    answered=$(gamma_answers)
    echo 404 >"$WORK/status"
    echo 8 >"$WORK/delay"
    start_marquel --source "$alpha" --source "$beta" --source "$gamma"
    [ "$(gamma_answers)" -eq "$answered" ] || fail "the window waited for the failing source"
    wait_for 20 failing_shown "$gamma: 404 Not Found" ||
        fail "not shown as failing: $(tree failing | paste -sd'|')"
    rows_are "gamma new one|gamma new two|alpha new one|alpha new two|beta new one|beta new two" ||
        fail "rows after the late failure: $(rows)"
    has_no_error_box || fail "an error box for the late failure"
    [ "$(grep -c '^marquel.refresh: ' "$WORK/app.log")" -eq 1 ] || fail "log: $(cat "$WORK/app.log")"
    close_window
    rm "$WORK/status"
}

test_closing_while_a_source_is_late() {
    local answered
    answered=$(gamma_answers)
    echo 20 >"$WORK/delay"
    start_marquel --source "$alpha" --source "$beta" --source "$gamma"
    [ "$(gamma_answers)" -eq "$answered" ] || fail "the window waited for the slow source"
    close_window
}

start_x yes
start_accessibility_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
feed alpha old 10 >"$WORK/alpha.xml"
feed beta old 09 >"$WORK/beta.xml"
feed gamma old 11 >"$WORK/gamma.xml"
serve 80 alpha
serve 8081 beta
serve 8082 gamma --delay-file "$WORK/delay" --status-file "$WORK/status" \
    --answered "$WORK/gamma-answered"
alpha="http://$MARQUEL_PAGE_HOST/alpha.xml"
beta="http://$MARQUEL_PAGE_HOST:8081/beta.xml"
gamma="http://$MARQUEL_PAGE_HOST:8082/gamma.xml"
test_a_late_source_joins_when_it_answers
test_a_late_failure_shows_without_a_box
test_closing_while_a_source_is_late
echo "late source test passed"
