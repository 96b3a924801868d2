#!/usr/bin/env bash
# The shipped binary for screen readers and the keyboard. On the AT-SPI bus the window is named
# "Marquel" and holds seven push buttons and nothing else, in row order, named by the rows' titles
# (byte 0x5C of the compiled-in page read as "¥"); pressing the fifth opens the fifth link. A
# mouse click changes nothing on screen; Tab then Return opens the first row, Tab then Return
# again the next one, and only then is a focus mark drawn.
# Usage (inside netns-run): access_test.sh MARQUEL PAGE_FILE
set -euo pipefail
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/fake_desktop.sh"
session_start
MARQUEL=$1 PAGE=$2
use_fake_desktop
TREE="$(dirname "$0")/atspi_tree.py"

tree() { /usr/bin/python3 "$TREE" "$@"; } # Debian's python, which has pyatspi
buttons_are() { [ "$(tree buttons)" = "$1" ]; }

start_accessibility_bus() {
    start_session_bus
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    SESSION_PIDS+=($!)
    wait_for 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress || fail "no accessibility bus"
}

# The title of row N as the page publishes it, in UTF-8, with "\" as the Japanese face draws it.
page_title() { # page file, row
    LC_ALL=C sed -n '/<!---midashi-->/,/<!---\/midashi-->/p' "$1" |
        LC_ALL=C grep -o '">[^<]*</a>' | sed -n "$2p" | LC_ALL=C sed 's/^">//; s#</a>$##' |
        iconv -f EUC-JP -t UTF-8 | sed 's/\\/¥/g'
}

window_shot() { # file
    local x y w h
    read -r x y w h < <(client_geometry "$WINDOW")
    import -window root -crop "${w}x${h}+${x}+${y}" "$1"
}

differing_pixels() { /usr/bin/compare -metric AE "$1" "$2" null: 2>&1 || true; }

test_screen_reader_sees_seven_named_buttons() {
    local want row
    [ "$(tree window)" = "$(printf 'frame\tMarquel')" ] ||
        fail "window: $(tree window)"
    want=$(for row in 1 2 3 4 5 6 7; do page_title "$WORK/page.html" "$row"; done)
    wait_for 10 buttons_are "$want" ||
        fail "buttons: $(tree buttons | paste -sd'|')"
    [[ "$want" == *$'\n'¥100* ]] || fail "byte 0x5C is not read as the yen sign"
    [ "$(tree roles | cut -f1 | sort | uniq -c | awk '{print $1, $2, $3}')" = \
        "7 push button" ] || fail "more than the buttons: $(tree roles | paste -sd'|')"
}

test_press_action_opens_the_row() {
    tree press 5
    wait_for 10 has_launches 1 || fail "the Press action started nothing"
    expect_launch 1 "$(page_link "$WORK/page.html" 5)"
}

test_mouse_click_changes_nothing_on_screen() {
    window_shot "$WORK/before.png"
    click_bullet 3
    wait_for 10 has_launches 2 || fail "a click started nothing"
    window_shot "$WORK/clicked.png"
    [ "$(differing_pixels "$WORK/before.png" "$WORK/clicked.png")" = 0 ] ||
        fail "a mouse click changed the window"
}

test_tab_and_return_open_rows_in_turn() {
    xdotool windowactivate --sync "$WINDOW" key Tab Return
    wait_for 10 has_launches 3 || fail "Tab then Return started nothing"
    expect_launch 3 "$(page_link "$WORK/page.html" 1)"
    window_shot "$WORK/marked.png"
    [ "$(differing_pixels "$WORK/before.png" "$WORK/marked.png")" != 0 ] ||
        fail "no focus mark after keyboard use"
    xdotool key Tab Return
    wait_for 10 has_launches 4 || fail "the second Tab then Return started nothing"
    expect_launch 4 "$(page_link "$WORK/page.html" 2)"
}

install_fake_browser "@ %u"
start_x yes
start_accessibility_bus
# Row 4's title begins with byte 0x5C, which the Japanese face draws as the yen sign.
LC_ALL=C sed 's#a004.html">#&\\100#' "$PAGE" >"$WORK/row4.html"
serve_page "$WORK/row4.html"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_marquel_on_fake_desktop
test_screen_reader_sees_seven_named_buttons
test_press_action_opens_the_row
test_mouse_click_changes_nothing_on_screen
test_tab_and_return_open_rows_in_turn
echo "access test passed"
