#!/usr/bin/env bash
# Soak: the program refreshing every second (a build of its own; shipped builds refresh every
# 60 s) against a loopback server that rotates through good pages, error answers, garbage, resets,
# stalls and a large page, for MINUTES minutes. Error boxes are answered as a user would. Prints
# resident memory over time, how many refreshes the server saw, and whether the program stayed
# alive with its window up.
# Usage: bench/soak.sh [MINUTES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
build=$root/build-soak
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARQUEL_REFRESH_INTERVAL_MS=1000 \
    -DMARQUEL_BUILD_TESTS=OFF -DMARQUEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target marquel >/dev/null
source "$root/scripts/lib/build-settings.sh"

"$root/tests/support/netns-run" "$(build_setting "$build" MARQUEL_PAGE_HOST)" bash -c '
set -euo pipefail
source "$0/tests/gui/session.sh"
session_start
root=$0 build=$1 seconds=$(($2 * 60))
start_x yes
page_a=$root/tests/fixtures/portal_page.euc.html
grep -a -v a001 "$page_a" >"$WORK/page_b.html"
python3 "$root/bench/soak_server.py" --page-a "$page_a" --page-b "$WORK/page_b.html" \
    --log "$WORK/served.log" &
SESSION_PIDS+=($!)
wait_for 10 bash -c "exec 9<>/dev/tcp/127.0.0.1/80" || fail "soak server did not start"
"$build/app/marquel" >"$WORK/app.log" 2>&1 &
app=$!
wait_for 60 has_main_window || fail "no window"
rss() { awk "/VmRSS/ {print \$2}" /proc/$app/status; }
echo "minute  rss_kB  refreshes_served"
start=$SECONDS
while [ $((SECONDS - start)) -lt "$seconds" ]; do
    for box in $(error_boxes); do xdotool key --window "$box" Return 2>/dev/null || true; done
    if [ $(( (SECONDS - start) % 60 )) -lt 5 ]; then
        printf "%6d  %6d  %6d\n" $(( (SECONDS - start) / 60 )) "$(rss)" "$(wc -l <"$WORK/served.log")"
        sleep 5
    fi
    sleep 1
    kill -0 $app 2>/dev/null || fail "the program died: $(tail -n 5 "$WORK/app.log")"
done
printf "%6d  %6d  %6d\n" $(( (SECONDS - start) / 60 )) "$(rss)" "$(wc -l <"$WORK/served.log")"
has_main_window || fail "the window is gone"
screenshot "$build/soak-end.png"
echo "kinds served:"; cut -d" " -f2 "$WORK/served.log" | sort | uniq -c
wmctrl -i -c "$(main_window)"
status=0; wait $app || status=$?
echo "exit code after close: $status"
' "$root" "$build" "$minutes"
