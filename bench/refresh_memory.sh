#!/usr/bin/env bash
# The program's resident memory once its window shows, with 16 ordinary sources (ordinary_feed.py,
# each on a host of its own: a server per port of 127.0.0.1): after a start that refreshes every
# source, against a start from the cache that asks none of them (their answers are fresh for an
# hour). Each start runs three times in a private X session; prints the resident and the peak
# memory of each; then one refreshing start under `ulimit -v 500000`. Goals: after the refresh,
# within 5% of the start from the cache; under the limit, the window and every source asked.
# Usage: bench/refresh_memory.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
source "$root/scripts/lib/build-settings.sh"
in_page_session "$root" "$build" '
build=$1
start_x yes
python3 "$0/bench/ordinary_feed.py" >"$WORK/page.html"
sources=()
for n in $(seq 16); do
    port=$((8000 + n))
    sources+=(--source "http://127.0.0.1:$port/$n")
    python3 "$0/scripts/lib/page_server.py" --port $port --page "$WORK/page.html" \
        --log "$WORK/requests.log" --cache-control max-age=3600 2>/dev/null &
    SESSION_PIDS+=("$!")
    wait_for 10 bash -c "exec 9<>/dev/tcp/127.0.0.1/$port" || fail "server $port did not start"
done

# Starts the program, and prints its resident and peak memory two seconds after its window shows.
memory_at_start() { # what the start is
    : >"$WORK/requests.log"
    "$build/app/marquel" "${sources[@]}" >"$WORK/app.log" 2>&1 &
    local app=$!
    wait_for 60 has_main_window || fail "no window: $(cat "$WORK/app.log")"
    sleep 2
    local rss peak
    read -r rss peak < <(awk "/VmRSS/ {r=\$2} /VmHWM/ {h=\$2} END {print r, h}" /proc/$app/status)
    printf "%-26s %8d kB resident %8d kB peak %3d requests\n" "$1" "$rss" "$peak" "$(request_count)"
    wmctrl -i -c "$(main_window)"
    wait $app || true
}

for round in 1 2 3; do
    rm -rf "$XDG_CACHE_HOME"
    memory_at_start "start refreshing 16"
    memory_at_start "start from the cache"
done
# With 500 MB of address space the window still shows and every source is asked.
rm -rf "$XDG_CACHE_HOME"
(ulimit -v 500000 && memory_at_start "refreshing 16, ulimit -v 500000")
'
