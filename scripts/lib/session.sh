# shellcheck shell=bash
# A private X session for the demo, the real-window tests and the benchmarks: Xvfb, a window
# manager and, when asked for, an XEmbed tray host; a local page server; the program's windows.
# Defines functions only. session_start begins a session: it makes the work folder WORK and ends
# everything listed in SESSION_PIDS when the shell exits. Run the page server inside
# tests/support/netns-run, so that the page host resolves to it and nothing leaves the machine.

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

# Waits for the process and fails unless it ended with exit code 0.
expect_exit_zero() { # pid, when (for the message: "after close")
    local status=0
    wait "$1" || status=$?
    [ "$status" -eq 0 ] || fail "exit code $status $2"
}

session_start() {
    WORK=$(mktemp -d)
    # A set source's cache and the window's place go here, never into the user's own.
    export XDG_CACHE_HOME=$WORK/cache XDG_STATE_HOME=$WORK/state
    SESSION_PIDS=()
    trap session_stop EXIT
}

session_stop() {
    local pid
    for pid in "${SESSION_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    # A grandchild (mutter's shader cache writer) may still write for a moment; a folder left in
    # /tmp is no failure of the test.
    rm -rf "$WORK" 2>/dev/null || { sleep 1 && rm -rf "$WORK"; } || true
}

# A private display with its own desktop session: programs started afterwards run on it through
# xcb, with a runtime folder of their own. SESSION_WM names the window manager: openbox (the
# default), mutter (GNOME's, in X11 mode) or xfwm4 (Xfce's); the last two want a session bus.
start_x() { # with_tray: yes or no
    export XDG_RUNTIME_DIR=$WORK/runtime QT_QPA_PLATFORM=xcb
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    exec 3>"$WORK/display"
    # Without -noreset the server resets whenever its last client leaves, and refuses or stalls
    # the clients that connect meanwhile: the window manager right after the probe below.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    SESSION_PIDS+=("$!")
    wait_for 10 test -s "$WORK/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$WORK/display")"
    # Probes are bounded: a display that stops answering must fail the test, not hang it.
    wait_for 10 timeout 3 xdpyinfo || fail "X server does not answer"
    start_window_manager "${SESSION_WM:-openbox}"
    wait_for 10 sh -c "timeout 3 xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
        fail "window manager did not start"
    [ "$1" = no ] || start_tray
}

start_window_manager() { # name
    case $1 in
    openbox) openbox --sm-disable ;;
    mutter) mutter --x11 --replace --sm-disable ;;
    xfwm4) xfwm4 --sm-client-disable --compositor=off ;;
    *) fail "unknown window manager $1" ;;
    esac >"$WORK/wm.log" 2>&1 &
    SESSION_PIDS+=("$!")
}

start_tray() { # leaves its process id in TRAY_PID
    trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel \
        --height 24 --SetDockType true --transparent false >/dev/null 2>&1 &
    TRAY_PID=$!
    SESSION_PIDS+=("$TRAY_PID")
    wait_for 10 timeout 3 xdotool search --classname trayer ||
        fail "tray host did not start"
}

# Serves a copy of the page ($WORK/page.html, which may be rewritten) on 127.0.0.1:80, logging
# the requested paths to $WORK/requests.log.
serve_page() { # page file, extra page_server.py options...
    local page=$1
    shift
    cp "$page" "$WORK/page.html"
    python3 "$(dirname "${BASH_SOURCE[0]}")/page_server.py" --page "$WORK/page.html" \
        --log "$WORK/requests.log" "$@" &
    SESSION_PIDS+=("$!")
    wait_for 10 bash -c "exec 9<>/dev/tcp/127.0.0.1/80" || fail "page server did not start"
}

# Replaces the served page with what the command prints, in one step: a refresh never reads half
# of a page being written.
replace_page() { # command...
    "$@" >"$WORK/page.new"
    mv "$WORK/page.new" "$WORK/page.html"
}

# How many requests the page server has logged in this file (0 before the first).
line_count() { # file
    if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi
}
request_count() { line_count "$WORK/requests.log"; }
has_requests_beyond() { [ "$(request_count)" -gt "$1" ]; }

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

# The searches above find nothing on a display that no longer answers, so a check that a window is
# absent asks the display first: it must not pass because the X server is gone.
display_answers() { timeout 3 xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; }
has_no_main_window() { display_answers && [ -z "$(main_window)" ]; }

# Absolute position and size of a window's client area: "x y width height".
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}
