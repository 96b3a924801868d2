# shellcheck shell=bash
# Sourced by the real-window tests: the private X session of scripts/lib/session.sh and helpers
# to look at it. Defines functions only; a test calls session_start first. Run inside
# tests/support/netns-run, so that the page host resolves to 127.0.0.1 and nothing leaves the
# machine.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/session.sh"

# The error boxes carry the application title, the program file's name.
error_boxes() { windows_titled marquel; }
has_error_box() { [ -n "$(error_boxes)" ]; }
has_no_error_box() { display_answers && [ -z "$(error_boxes)" ]; }

window_state() { xprop -id "$1" _NET_WM_STATE; }

# A managed window's place in the window manager's stacking order, 1 for the bottom one.
stacking_position() { # window
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //' | tr ',' '\n' |
        awk -v id="$(printf '0x%x' "$1")" '$1 == id {print NR}'
}

# A start that failed: one error box and no window.
expect_failed_start_box() {
    wait_for 15 has_error_box || fail "no error box"
    [ "$(error_boxes | wc -l)" -eq 1 ] || fail "$(error_boxes | wc -l) error boxes"
    has_no_main_window || fail "window shown although the start failed"
}

# Answers the one error box with Return.
answer_error_box() { xdotool windowactivate --sync "$(error_boxes | head -n1)" key Return; }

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

# The window manager has framed the window.
has_frame() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '='; }

# Starts the program with these arguments in the background and waits for its framed window: APP
# is its process id, WINDOW its window.
start_marquel() {
    "$MARQUEL" "$@" >"$WORK/app.log" 2>&1 &
    APP=$!
    SESSION_PIDS+=("$APP")
    wait_for 15 has_main_window || fail "no window"
    WINDOW=$(main_window)
    wait_for 5 has_frame "$WINDOW" || fail "no frame"
}

hex() { printf '0x%x' "$1"; }
in_client_list() { client_list | grep -q "$(hex "$1")"; }
# Unmapped and out of the client list: no window, no taskbar entry.
is_hidden() { xwininfo -id "$1" | grep -q IsUnMapped && ! in_client_list "$1"; }

# The window manager's iconify: the window and its taskbar entry go.
minimise() {
    xdotool windowminimize "$WINDOW"
    wait_for 5 is_hidden "$WINDOW" || fail "minimising left the window or its taskbar entry"
}

# Back in the client list, mapped, always on top and the topmost window, within a few seconds.
expect_shown_on_top() { # window, what brought it back
    wait_for 5 in_client_list "$1" || fail "window not back after $2"
    xwininfo -id "$1" | grep -q IsViewable || fail "window back in the list but not mapped"
    window_state "$1" | grep -q _NET_WM_STATE_ABOVE || fail "window back after $2 is not on top"
    wait_for 3 sh -c "xprop -root _NET_CLIENT_LIST_STACKING | grep -q '$(hex "$1")\$'" ||
        fail "window back after $2 is not the topmost"
}

# The icon's own window in an XEmbed tray: the program's class, embedded in the tray, not managed
# as a top level.
tray_icon() {
    local id
    for id in $(xdotool search --classname '^marquel$' 2>/dev/null); do
        xprop -id "$id" WM_STATE | grep -q 'not found' || continue
        xwininfo -id "$id" | grep -q IsViewable && echo "$id"
    done
    true
}
has_tray_icon() { [ -n "$(tray_icon)" ]; }
has_no_tray_icon() { display_answers && [ -z "$(tray_icon)" ]; }

# The icon's context menu, a popup that screen readers reach by its focus (not in the tree):
# its entries are chosen by their mnemonic keys.
menu_window() {
    local id
    for id in $(xdotool search --onlyvisible --classname '^marquel$' 2>/dev/null); do
        xprop -id "$id" WM_TRANSIENT_FOR | grep -q "window id" && echo "$id"
    done
    true
}
has_menu() { [ -n "$(menu_window)" ]; }
has_no_menu() { [ -z "$(menu_window)" ]; }

open_menu() {
    # Two right clicks closer than the double-click interval (400 ms) are a double click, which
    # restores the window instead; the previous menu's click may be that close on a quick machine.
    sleep 0.5
    xdotool mousemove --window "$(tray_icon)" 11 11 click 3
    wait_for 5 has_menu || fail "a right click on the icon showed no menu"
}

choose_from_menu() { # mnemonic key
    open_menu
    xdotool key "$1"
}

screenshot() { import -window root "$1"; }

# A private session bus, for StatusNotifier hosts and the program.
start_session_bus() {
    dbus-daemon --session --address="unix:path=$WORK/bus" --nofork --nopidfile >/dev/null 2>&1 &
    SESSION_PIDS+=($!)
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/bus"
    wait_for 10 test -S "$WORK/bus" || fail "session bus did not start"
}

# A session bus with the accessibility bus on it, for what screen readers see.
start_accessibility_bus() {
    start_session_bus
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    SESSION_PIDS+=($!)
    wait_for 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress || fail "no accessibility bus"
}

sni_host_registered() {
    timeout 3 dbus-send --session --print-reply=literal --dest=org.kde.StatusNotifierWatcher \
        /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
        string:org.kde.StatusNotifierWatcher string:IsStatusNotifierHostRegistered | grep -q true
}

# A StatusNotifier host in a bar along the bottom of the screen; -w: it runs its own watcher. On
# a loaded machine the host now and then never registers with the watcher (seen once in a whole
# suite run; alone it always does) or ends by itself: such a start is ended and tried again.
start_sni_host() { # options; leaves its process id in SNI_HOST_PID
    local attempt
    for attempt in 1 2 3; do
        NO_AT_BRIDGE=1 gtk-sni-tray-standalone --bottom "$@" >>"$WORK/sni-host.log" 2>&1 &
        SNI_HOST_PID=$!
        SESSION_PIDS+=($SNI_HOST_PID)
        wait_for 15 sni_host_registered && return 0
        kill "$SNI_HOST_PID" 2>/dev/null || true # it may have ended by itself
        wait "$SNI_HOST_PID" 2>/dev/null || true
    done
    fail "StatusNotifier host did not start: $(tail -n 5 "$WORK/sni-host.log")"
}

start_sni_watcher() { # leaves its process id in SNI_WATCHER_PID
    status-notifier-watcher >/dev/null 2>&1 &
    SNI_WATCHER_PID=$!
    SESSION_PIDS+=($SNI_WATCHER_PID)
    wait_for 10 sh -c "dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher | grep -q true" ||
        fail "StatusNotifier watcher did not start"
}

# Where the host's bar shows the program's icon (the green of its diamond): "x y" of its middle on
# the screen; nothing when the bar shows no such icon.
sni_icon_middle() {
    local bar x y w h box
    bar=$(xdotool search --onlyvisible --classname '^gtk-sni-tray-standalone$' 2>/dev/null | head -n1)
    [ -n "$bar" ] || return 0
    read -r x y w h < <(client_geometry "$bar")
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$WORK/bar.png"
    box=$(/usr/bin/convert "$WORK/bar.png" -fx '(g>0.3 && r<0.3 && b<0.3)' -trim \
        -format '%w %h %X %Y' info: 2>/dev/null)
    read -r w h bx by <<<"$box"
    [ "${w:-0}" -ge 8 ] && [ "${h:-0}" -ge 8 ] || return 0
    echo "$((x + ${bx#+} + w / 2)) $((y + ${by#+} + h / 2))"
}
has_sni_icon() { [ -n "$(sni_icon_middle)" ]; }
