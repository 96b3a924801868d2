# shellcheck shell=bash
# Sourced by the real-window tests that open headlines: a private desktop whose http handler is a
# fake browser recording its launches, the program started on it, clicks on its rows, and what
# the launches got. Defines functions only; call use_fake_desktop after
# session_start, with MARQUEL set.

# Where the desktop lives (DESKTOP) and where its browser records launches (LAUNCHES).
use_fake_desktop() {
    DESKTOP=$WORK/desktop
    LAUNCHES=$DESKTOP/launches
}

# A browser that records its process id and its arguments, one per line, ended by "--".
install_fake_browser() { # the desktop entry's Exec line, "@" standing for the fake browser
    mkdir -p "$DESKTOP"/{home,config,etc,data/applications,share,bin}
    cat >"$DESKTOP/bin/fake-browser" <<EOF
#!/bin/sh
printf '%s\n' "\$\$" "\$@" -- >>'$LAUNCHES'
EOF
    chmod +x "$DESKTOP/bin/fake-browser"
    printf '[Desktop Entry]\nType=Application\nName=Fake Browser\nExec=%s\n%s\n' \
        "${1//@/$DESKTOP/bin/fake-browser}" "MimeType=x-scheme-handler/http;" \
        >"$DESKTOP/data/applications/fake-browser.desktop"
    printf '[Default Applications]\nx-scheme-handler/http=fake-browser.desktop\n' \
        >"$DESKTOP/config/mimeapps.list"
}

start_marquel_on_fake_desktop() { # marquel's arguments
    env -u XDG_CURRENT_DESKTOP HOME="$DESKTOP/home" XDG_CONFIG_HOME="$DESKTOP/config" \
        XDG_CONFIG_DIRS="$DESKTOP/etc" XDG_DATA_HOME="$DESKTOP/data" \
        XDG_DATA_DIRS="$DESKTOP/share" "$MARQUEL" "$@" >"$WORK/app.log" 2>&1 &
    APP=$!
    SESSION_PIDS+=("$APP")
    wait_for 15 has_main_window || fail "no window"
    WINDOW=$(main_window)
}

# The link of row N as the page publishes it: the Nth headline address of the block.
page_link() { # page file, row
    LC_ALL=C sed -n '/<!---midashi-->/,/<!---\/midashi-->/p' "$1" |
        LC_ALL=C grep -o '<a href="http[^"]*">' | sed -n "$2p" | cut -d'"' -f2
}

click_client() { # x y, relative to the window's client area
    local left top
    read -r left top _ _ < <(client_geometry "$WINDOW")
    # Away again afterwards: a synchronous move to where the pointer already is waits in vain.
    xdotool mousemove --sync $((left + $1)) $((top + $2)) click 1 mousemove --sync 0 0
    sleep 0.6 # past the double-click interval, so that each click stands alone
}

click_bullet() { click_client 28 $((20 + 28 * ($1 - 1))); } # the middle of row N's bullet box

launch_count() {
    [ -f "$LAUNCHES" ] || { echo 0 && return; }
    grep -cx -- -- "$LAUNCHES" || true
}
has_launches() { [ "$(launch_count)" -ge "$1" ]; }

# Record N (from 1): its argument count, then its arguments, one per line.
launch_arguments() {
    awk -v want="$1" '
        $0 == "--" { if (++n == want) { print count; for (i = 1; i <= count; ++i) print arg[i] }
                     started = 0; next }
        !started { started = 1; count = 0; next }
        { arg[++count] = $0 }' "$LAUNCHES"
}

launch_pids() { awk 'prev == "" || prev == "--" { print } { prev = $0 }' "$LAUNCHES"; }

expect_launch() { # record number, the arguments it must have got
    local record=$1 got want
    shift
    got=$(launch_arguments "$record")
    want=$(printf '%s\n' "$#" "$@")
    [ "$got" = "$want" ] ||
        fail "launch $record got (count, arguments): $(echo "$got" | paste -sd'|')"
}

