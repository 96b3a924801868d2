# Sourced by scripts that need a private X session: Xvfb, a window manager and, when asked for,
# an XEmbed tray host. Everything started here is stopped when the sourcing shell exits.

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
    # Probes are bounded: a display that stops answering must fail the test, not hang it.
    wait_for 10 timeout 3 xdpyinfo || fail "X server does not answer"
    openbox --sm-disable >/dev/null 2>&1 &
    SESSION_PIDS+=($!)
    wait_for 10 sh -c "timeout 3 xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
        fail "window manager did not start"
    [ "$1" = no ] || start_tray
}

start_tray() { # leaves its process id in TRAY_PID
    trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel \
        --height 24 --SetDockType true --transparent false >/dev/null 2>&1 &
    TRAY_PID=$!
    SESSION_PIDS+=($TRAY_PID)
    wait_for 10 timeout 3 xdotool search --classname trayer ||
        fail "tray host did not start"
}
