#!/usr/bin/env bash
# Start-up figures of the shipped program against a bare Qt window with a tray icon, in one run:
# time until the window is mapped and resident memory once it is. Runs each program RUNS times in a
# private X session with a tray host, inside a private network namespace serving the sample page.
# Usage: bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
source "$root/scripts/lib/build-settings.sh"
runs=${2:-5}
in_page_session "$root" "$build" '
build=$1 runs=$2
start_x yes
serve_page "$0/tests/fixtures/portal_page.euc.html"

has_window_titled() { [ -n "$(windows_titled "$1")" ]; }

measure() { # program title: prints milliseconds-to-map and resident kB
    local started pid
    started=$(date +%s%N)
    "$1" >/dev/null 2>&1 &
    pid=$!
    wait_for 20 has_window_titled "$2" || fail "$2 never mapped"
    local mapped=$(( ($(date +%s%N) - started) / 1000000 ))
    sleep 0.5
    local rss
    rss=$(awk "/VmRSS/ {print \$2}" /proc/$pid/status)
    kill $pid
    wait $pid 2>/dev/null || true
    echo "$mapped $rss"
}

median() { sort -n | awk "{a[NR]=\$1} END {print a[int((NR+1)/2)]}"; }

for program in marquel bare; do
    : >"$WORK/$program"
done
for _ in $(seq "$runs"); do
    measure "$build/app/marquel" Marquel >>"$WORK/marquel"
    measure "$build/bench/bare_window" Bare >>"$WORK/bare"
done
for program in marquel bare; do
    printf "%-8s map %5s ms  rss %7s kB (medians of %s runs)\n" "$program" \
        "$(cut -d" " -f1 "$WORK/$program" | median)" "$(cut -d" " -f2 "$WORK/$program" | median)" "$runs"
done
' "$runs"
