#!/usr/bin/env bash
# A giant title: the sample page with its first title grown to 7,000,000 bytes of EUC-JP (under the
# 8 MiB page cap), served on loopback in a private network namespace to the shipped program in a
# private X session. Prints the time until the window is mapped, the peak resident memory (VmHWM)
# and the resident memory once the window shows, then the same two memory figures after the next
# refresh (the first 60 s tick, while the window shows).
# Usage: bench/giant_title.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
source "$root/scripts/lib/build-settings.sh"
in_page_session "$root" "$build" '
build=$1
start_x yes
python3 - "$0/tests/fixtures/portal_page.utf8.html" "$WORK/giant.html" <<"EOF"
import sys
page = open(sys.argv[1], encoding="utf-8").read().encode("euc-jp")
first = "衆院予算委で補正予算案を可決".encode("euc-jp")
giant = (first * (7_000_000 // len(first) + 1))[:7_000_000]
open(sys.argv[2], "wb").write(page.replace(first, giant, 1))
EOF
serve_page "$WORK/giant.html" --answered "$WORK/answered.log"

memory() { # pid: "peak_kB resident_kB"
    awk "/VmHWM/ {hwm=\$2} /VmRSS/ {rss=\$2} END {print hwm, rss}" /proc/$1/status
}

started=$(date +%s%N)
"$build/app/marquel" >"$WORK/app.log" 2>&1 &
app=$!
wait_for 60 has_main_window || fail "no window"
mapped=$(( ($(date +%s%N) - started) / 1000000 ))
sleep 1
read -r peak rss < <(memory $app)
printf "start:         map %5d ms  peak %7d kB  rss %7d kB\n" "$mapped" "$peak" "$rss"
refreshed() { [ "$(wc -l <"$WORK/answered.log")" -ge 2 ]; }
wait_for 75 refreshed || fail "no refresh on the tick"
sleep 2
has_main_window || fail "window gone after the refresh"
read -r peak rss < <(memory $app)
printf "after refresh:              peak %7d kB  rss %7d kB\n" "$peak" "$rss"
kill $app
wait $app 2>/dev/null || true
'
