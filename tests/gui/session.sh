# Sourced by the real-window tests: a private X session (Xvfb, a window manager, an XEmbed tray
# host) and helpers to look at it. Run inside tests/support/netns-run, so that the page host
# resolves to 127.0.0.1 and nothing leaves the machine.

source "$(dirname "${BASH_SOURCE[0]}")/../support/xsession.sh"

serve_page() { # page file, extra page_server options...
    local page=$1
    shift
    cp "$page" "$WORK/page.html"
    python3 "$(dirname "${BASH_SOURCE[0]}")/page_server.py" --page "$WORK/page.html" \
        --log "$WORK/requests.log" "$@" &
    SESSION_PIDS+=($!)
    wait_for 10 bash -c "exec 9<>/dev/tcp/127.0.0.1/80" || fail "page server did not start"
}

# Visible windows titled exactly so (xdotool's own match ignores case).
windows_titled() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        [ "$(xdotool getwindowname "$id")" = "$1" ] && echo "$id"
    done
    true
}

main_window() { windows_titled Marquel | head -n1; }
has_main_window() { [ -n "$(main_window)" ]; }

# The error boxes carry the application title, the program file's name.
error_boxes() { windows_titled marquel; }
has_error_box() { [ -n "$(error_boxes)" ]; }

window_state() { xprop -id "$1" _NET_WM_STATE; }

# A managed window's place in the window manager's stacking order, 1 for the bottom one.
stacking_position() { # window
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //' | tr ',' '\n' |
        awk -v id="$(printf '0x%x' "$1")" '$1 == id {print NR}'
}

# One error box is open, stacked above the main window: none hides behind the always-on-top
# window. Fails the test with what it found otherwise.
expect_one_box_above_main_window() {
    wait_for 5 has_error_box || fail "no error box"
    local boxes window
    boxes=$(error_boxes)
    [ "$(wc -l <<<"$boxes")" -eq 1 ] || fail "$(wc -l <<<"$boxes") error boxes"
    window=$(main_window)
    [ -n "$window" ] || fail "no main window under the error box"
    local box_at window_at
    box_at=$(stacking_position "$boxes") window_at=$(stacking_position "$window")
    [ -n "$box_at" ] && [ -n "$window_at" ] && [ "$box_at" -gt "$window_at" ] ||
        fail "error box at ${box_at:-?} not above the main window at ${window_at:-?}" \
            "in $(xprop -root _NET_CLIENT_LIST_STACKING)"
}

client_list() { xprop -root _NET_CLIENT_LIST; }

# Absolute position and size of a window's client area: "x y width height".
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}

screenshot() { import -window root "$1"; }
