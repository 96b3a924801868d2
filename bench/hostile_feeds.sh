#!/usr/bin/env bash
# The hostile corpus (hostile_feeds.py: answers under the 8 MiB body cap built to cost memory)
# against the shipped program: each answer is served on loopback in a private network namespace
# as the program's --source, in a private X session, and read by its first refresh. Prints per
# case the program's peak resident memory (VmHWM) once the window or the error box shows, and
# the memory the reading alone added (build/bench/feed_memory, one process per answer). With a
# number of SOURCES, the program reads that many sources at once, each answering with the case:
# all on one host (one server, which prints the most connections it had open at once), or with
# `hosts` each on a host of its own (a server per port of 127.0.0.1, which libcurl and the
# program count as distinct hosts).
# Usage: bench/hostile_feeds.sh BUILD_DIR [SOURCES [host|hosts]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
source "$root/scripts/lib/build-settings.sh"
in_page_session "$root" "$build" '
build=$1
sources=()
start_x yes
python3 "$0/bench/hostile_feeds.py" "$WORK/corpus"
touch "$WORK/case" "$WORK/page.html"
if [ "$3" = hosts ]; then
    for n in $(seq "$2"); do
        port=$((8000 + n))
        sources+=(--source "http://127.0.0.1:$port/$n")
        python3 "$0/scripts/lib/page_server.py" --port $port --page "$WORK/page.html" \
            --answered "$WORK/answered.log" 2>/dev/null &
        SESSION_PIDS+=("$!")
        wait_for 10 bash -c "exec 9<>/dev/tcp/127.0.0.1/$port" || fail "server $port did not start"
    done
else
    for n in $(seq "$2"); do sources+=(--source "http://$MARQUEL_PAGE_HOST/$n"); done
    # Answers cut off as the program ends between cases: not worth a traceback each.
    serve_page "$WORK/case" --answered "$WORK/answered.log" --peak-connections "$WORK/peak" \
        2>/dev/null
fi

shows_a_window() { [ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]; }

printf "%-28s %9s %9s %5s  %s\n" case "peak kB" "read kB" conns outcome
for file in "$WORK"/corpus/*; do
    cp "$file" "$WORK/page.html"
    : >"$WORK/answered.log"
    rm -f "$WORK/peak"
    "$build/app/marquel" "${sources[@]}" >"$WORK/app.log" 2>&1 &
    app=$!
    wait_for 60 test -s "$WORK/answered.log" || fail "no request for $file"
    wait_for 60 shows_a_window $app || fail "neither window nor box for $file"
    sleep 1
    peak=$(awk "/VmHWM/ {print \$2}" /proc/$app/status)
    kill $app
    wait $app 2>/dev/null || true
    read -r before after outcome < <("$build/bench/feed_memory" "$file")
    printf "%-28s %9d %9d %5s  %s\n" "$(basename "$file")" "$peak" $((after - before)) \
        "$(cat "$WORK/peak" 2>/dev/null || echo -)" "$outcome"
done
' "${2:-1}" "${3:-host}"
