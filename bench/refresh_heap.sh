#!/usr/bin/env bash
# A refresh's heap peak against the feed text it reads: build/bench/refresh_heap refreshes 16
# sources at once (ordinary_feed.py with ITEMS items, 300 unless given, each source on a host of
# its own: a server per port of 127.0.0.1), under heaptrack, in a private network namespace. The
# refresh's own peak is the run's peak less that of the same run without the refresh.
# Goal: under three times the feed text.
# Usage: bench/refresh_heap.sh BUILD_DIR [ITEMS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
source "$root/scripts/lib/build-settings.sh"
in_page_session "$root" "$build" '
build=$1
python3 "$0/bench/ordinary_feed.py" "$2" >"$WORK/page.html"
sources=()
for n in $(seq 16); do
    port=$((8000 + n))
    sources+=("http://127.0.0.1:$port/$n")
    python3 "$0/scripts/lib/page_server.py" --port $port --page "$WORK/page.html" \
        2>/dev/null &
    SESSION_PIDS+=("$!")
    wait_for 10 bash -c "exec 9<>/dev/tcp/127.0.0.1/$port" || fail "server $port did not start"
done

# heaptrack_print writes the peak as 1.23M, in powers of 1000.
heap_peak() { # refresh_heap arguments...: the peak in bytes
    heaptrack -o "$WORK/heap" "$build/bench/refresh_heap" "$@" >/dev/null 2>&1 ||
        fail "refresh_heap $*"
    heaptrack_print -f "$WORK"/heap.*zst 2>/dev/null |
        awk "/^peak heap memory consumption:/ {print \$5}" | numfmt --from=si
    rm -f "$WORK"/heap.*
}
text=$(( $(stat -c %s "$WORK/page.html") * 16 ))
without=$(heap_peak "${sources[@]}")
with=$(heap_peak "${sources[@]}" read)
awk -v t=$text -v a=$without -v b=$with "BEGIN {
    printf \"feed text %d kB, heap peak %d kB without the refresh, %d kB with it: %.2f times the text\n\",
        t / 1024, a / 1024, b / 1024, (b - a) / t }"
' "${2:-300}"
