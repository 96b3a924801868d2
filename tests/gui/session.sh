# Sourced by the real-window tests: a private X session (Xvfb, a window manager, an XEmbed tray
# host) and helpers to look at it. Run inside tests/support/netns-run, so that the page host
# resolves to 127.0.0.1 and nothing leaves the machine.

set -euo pipefail
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
WORK=$(mktemp -d)
SESSION_PIDS=()

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

wait_for() { # seconds command...
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

stop_session() {
    local pid
    for pid in "${SESSION_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK" "$XDG_RUNTIME_DIR"
}
trap stop_session EXIT

start_x() { # with_tray: yes or no
    exec 3>"$WORK/display"
    # Without -noreset the server resets whenever its last client leaves, and refuses or stalls
    # the clients that connect meanwhile: the window manager right after the probe below.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    SESSION_PIDS+=($!)
    wait_for 10 test -s "$WORK/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$WORK/display")"
    wait_for 10 xdpyinfo || fail "X server does not answer"
    openbox --sm-disable >/dev/null 2>&1 &
    SESSION_PIDS+=($!)
    wait_for 10 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
        fail "window manager did not start"
    if [ "$1" = yes ]; then
        trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel \
            --height 24 --SetDockType true --transparent false >/dev/null 2>&1 &
        SESSION_PIDS+=($!)
        wait_for 10 xdotool search --classname trayer || fail "tray host did not start"
    fi
}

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

client_list() { xprop -root _NET_CLIENT_LIST; }

# Absolute position and size of a window's client area: "x y width height".
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}

screenshot() { import -window root "$1"; }
