#!/usr/bin/env bash
# How long the program takes to end once its window is closed while a refresh of 16 sources, each
# on a host of its own (a server per port of 127.0.0.1), is under way: once while all 16 fetches
# hang, once while 16 answers of 8 MiB (hostile_feeds.py's one-line.xml) are received and read.
# Runs the short-tick build (a refresh every 5 s) in a private X session; the first refresh reads
# a small feed, the next one meets the case. The reference closes the program with nothing under
# way. Goal: within 100 ms of the reference.
# Usage: bench/closing_time.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
source "$root/scripts/lib/build-settings.sh"
in_page_session "$root" "$build" '
build=$1
start_x yes
python3 "$0/bench/hostile_feeds.py" "$WORK/corpus"
small="<rss version=\"2.0\"><channel><item><title>T</title><link>http://x.jp/</link></item></channel></rss>"
sources=()
for n in $(seq 16); do
    port=$((8000 + n))
    sources+=(--source "http://127.0.0.1:$port/$n")
    python3 "$0/scripts/lib/page_server.py" --port $port --page "$WORK/page.html" \
        --log "$WORK/requests.log" --delay-file "$WORK/delay" --cache-control max-age=0 \
        2>/dev/null &
    SESSION_PIDS+=("$!")
    wait_for 10 bash -c "exec 9<>/dev/tcp/127.0.0.1/$port" || fail "server $port did not start"
done

# Starts the program on the small feed, makes the next refresh meet the case, and prints how long
# the program took to end after its window was closed in the middle of that refresh.
closing_time() { # case name, command that sets the case up
    echo "$small" >"$WORK/page.html"
    rm -f "$WORK/delay"
    : >"$WORK/requests.log"
    "$build/tests/gui/short-tick/marquel" "${sources[@]}" >"$WORK/app.log" 2>&1 &
    local app=$! window
    wait_for 60 has_main_window || fail "no window for $1: $(cat "$WORK/app.log")"
    window=$(main_window)
    if [ -n "$2" ]; then
        eval "$2"
        wait_for 30 has_requests_beyond 31 || fail "no second refresh for $1"
    fi
    sleep 0.5
    local closed
    closed=$(date +%s%N)
    wmctrl -i -c "$window"
    wait $app || true
    printf "%-34s %6d ms\n" "$1" $((($(date +%s%N) - closed) / 1000000))
}

closing_time "nothing under way (the reference)" ""
closing_time "16 hanging fetches" "echo 3600 >\"\$WORK/delay\""
closing_time "16 answers of 8 MiB being read" "cp \"\$WORK/corpus/one-line.xml\" \"\$WORK/page.html\""
'
