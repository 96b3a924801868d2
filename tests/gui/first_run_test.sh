#!/usr/bin/env bash
# The first run: nothing set and the compiled-in page's host does not resolve. The Sources dialog
# opens in place of the failed start's box, saying why; Cancel ends the program with exit code 0
# and no box, and OK with a source starts feed mode with it and keeps it in the settings file.
# Usage (inside netns-run): first_run_test.sh MARQUEL
set -euo pipefail
[ -n "${MARQUEL_PRIVATE_NETNS:-}" ] || { echo "run inside tests/support/netns-run" >&2; exit 1; }
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1
TREE="$(dirname "$0")/atspi_tree.py"

tree() { /usr/bin/python3 "$TREE" "$@"; } # Debian's python, which has pyatspi
has_dialog() { [ -n "$(windows_titled 'Marquel Sources')" ]; }
first_row_is() { [ "$(tree buttons | head -n1)" = "$1" ]; }

start_dialog() {
    "$MARQUEL" >"$WORK/app.log" 2>&1 &
    APP=$!
    SESSION_PIDS+=("$APP")
    wait_for 15 has_dialog || fail "no Sources dialog; $(cat "$WORK/app.log")"
}

# This namespace's own hosts file: the page host now resolves nowhere.
printf '127.0.0.1 localhost\n' >/etc/hosts
cat >"$WORK/feed.xml" <<'FEED'
<rss><channel><item><title>first feed item</title><link>http://a.example/1</link></item></channel></rss>
FEED
start_x yes
start_accessibility_bus
serve_page "$WORK/feed.xml"
export XDG_CONFIG_HOME=$WORK/config QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

start_dialog
[[ "$(tree items label)" == *"cannot be reached"* ]] || fail "the dialog does not say why it opened"
tree do "Cancel"
expect_exit_zero "$APP" "after Cancel"
has_no_error_box || fail "a box after Cancel"

start_dialog
tree type "Address of a feed or of a page that names one" "http://127.0.0.1/feed.xml"
tree do "Add"
tree do "OK"
wait_for 15 has_main_window || fail "no window after OK"
wait_for 10 first_row_is "first feed item" || fail "rows: $(tree buttons | paste -sd'|')"
grep -q "^Source=http://127.0.0.1/feed.xml$" "$XDG_CONFIG_HOME/marquel/marquel.conf" ||
    fail "the source was not kept"
echo "first run test passed"
