#!/usr/bin/env bash
# Idle wakeups: the shipped program, its window up and the first refresh done, left alone for
# SECONDS seconds (default 60). Counts the context switches of all its threads over that time
# (voluntary ones are wakeups from sleep) and the refreshes the page server saw.
# Usage: bench/idle_wakeups.sh BUILD_DIR [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
source "$root/scripts/lib/build-settings.sh"
in_page_session "$root" "$build" '
build=$1 seconds=$2
start_x yes
serve_page "$0/tests/fixtures/portal_page.euc.html"
"$build/app/marquel" >"$WORK/app.log" 2>&1 &
app=$!
wait_for 30 has_main_window || fail "no window"
sleep 2
switches() { cat /proc/$app/task/*/status | awk "/^voluntary_ctxt_switches/ {v+=\$2} /^nonvoluntary/ {n+=\$2} END {print v, n}"; }
read -r v0 n0 < <(switches)
r0=$(wc -l <"$WORK/requests.log")
sleep "$seconds"
read -r v1 n1 < <(switches)
r1=$(wc -l <"$WORK/requests.log")
echo "threads: $(ls /proc/$app/task | wc -l)"
echo "over $seconds s: $((v1 - v0)) voluntary and $((n1 - n0)) involuntary switches, $((r1 - r0)) refreshes"
awk -v v=$((v1 - v0)) -v s="$seconds" "BEGIN {printf \"wakeups per second: %.2f\n\", v / s}"
kill $app
' "${2:-60}"
