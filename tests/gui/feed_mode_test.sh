#!/usr/bin/env bash
# The shipped binary in feed mode, managed from itself: the tray icon's context menu has its four
# entries, Refresh now asks a fresh source again, Sources… adds a source through the dialog (and
# writes the settings file), a hand edit of the settings file saved by renaming changes the rows
# within five seconds and an invalid one changes nothing, a second start with --source hands its
# source over, and Quit ends with 0.
# Two servers with two feeds: the rows' titles tell which sources they come from.
# Usage (inside netns-run): feed_mode_test.sh MARQUEL
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1
TREE="$(dirname "$0")/atspi_tree.py"

tree() { /usr/bin/python3 "$TREE" "$@"; } # Debian's python, which has pyatspi
first_row_is() { [ "$(tree buttons | sed -n 1p)" = "$1" ]; }
rows_lack() { # a tree that cannot be read lacks nothing
    local rows
    rows=$(tree buttons) && ! grep -q "$1" <<<"$rows"
}
has_dialog() { [ -n "$(windows_titled 'Marquel Sources')" ]; }

feed() { # name, hour of its newest item
    cat <<FEED
<rss><channel><title>$1</title>
<item><title>$1 one</title><link>http://$1.example/1</link><pubDate>Sat, 12 Dec 2026 $2:00:00 GMT</pubDate></item>
<item><title>$1 two</title><link>http://$1.example/2</link><pubDate>Sat, 12 Dec 2026 0$3:00:00 GMT</pubDate></item>
</channel></rss>
FEED
}

settings_set() { # a Source line, written as an editor that saves by renaming does
    printf '[General]\n%s\n' "$1" >"$CONF.new"
    mv "$CONF.new" "$CONF"
}

start_x yes
start_accessibility_bus
feed alpha 10 1 >"$WORK/alpha.xml"
feed beta 11 2 >"$WORK/beta.xml"
# Fresh for an hour: only Refresh now asks again.
serve_page "$WORK/alpha.xml" --cache-control max-age=3600
python3 "$(dirname "$0")/../../scripts/lib/page_server.py" --port 8081 --page "$WORK/beta.xml" &
SESSION_PIDS+=("$!")
wait_for 10 bash -c "exec 9<>/dev/tcp/127.0.0.1/8081" || fail "second server did not start"
alpha="http://$MARQUEL_PAGE_HOST/alpha.xml"
beta="http://$MARQUEL_PAGE_HOST:8081/beta.xml"
export XDG_CONFIG_HOME=$WORK/config QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
CONF=$XDG_CONFIG_HOME/marquel/marquel.conf
mkdir -p "$(dirname "$CONF")"
printf '; mine\n[General]\nSource=%s\n[Other]\nKept=yes\n' "$alpha" >"$CONF"

start_marquel
wait_for 10 first_row_is "alpha one" || fail "rows: $(tree buttons | paste -sd'|')"

open_menu
entries=$(tree focus_walk Down 4 | grep '^menu item' | cut -f2 | paste -sd'|')
[ "$entries" = "Hide|Refresh now|Sources…|Quit" ] || fail "menu entries: $entries"
xdotool key Escape
wait_for 5 has_no_menu || fail "Escape left the menu open"

asked=$(request_count)
choose_from_menu r
wait_for 5 has_requests_beyond "$asked" || fail "Refresh now did not ask a fresh source again"

choose_from_menu s
wait_for 10 has_dialog || fail "Sources… opened no dialog"
tree type "Address of a feed or of a page that names one" "$beta"
tree do "Add"
tree do "Notify of new headlines" "check box"
tree do "OK"
wait_for 10 first_row_is "beta one" || fail "rows after the dialog: $(tree buttons | paste -sd'|')"
grep -qx "Source=$alpha, $beta" "$CONF" || fail "settings file: $(cat "$CONF")"
grep -qx "Notify=true" "$CONF" || fail "the dialog's Notify was not written: $(cat "$CONF")"
grep -qx "Kept=yes" "$CONF" || fail "the dialog lost the file's other keys"

settings_set "Source=$alpha"
wait_for 5 rows_lack beta || fail "a hand edit did not apply: $(tree buttons | paste -sd'|')"
settings_set "Source=ftp://nowhere.example/"
wait_for 5 grep -q "ftp://nowhere.example/" "$WORK/app.log" || fail "an invalid edit was not told"
first_row_is "alpha one" || fail "an invalid edit changed the rows: $(tree buttons | paste -sd"|")"

"$MARQUEL" --source "$beta" >"$WORK/second.log" 2>&1 || fail "the second start failed"
wait_for 10 rows_lack alpha || fail "the hand-over did not apply: $(tree buttons | paste -sd'|')"

choose_from_menu q
expect_exit_zero "$APP" "after Quit"
echo "feed mode test passed"
