#!/usr/bin/env bash
# The hostile corpus (hostile_feeds.py: answers under the 8 MiB body cap built to cost memory)
# against the shipped program: each answer is served on loopback in a private network namespace
# as the program's --source, in a private X session, and read by its first refresh. Prints per
# case the program's peak resident memory (VmHWM) once the window or the error box shows, and
# the memory the reading alone added (build/bench/feed_memory, one process per answer). With a
# number of SOURCES, the program reads that many sources at once, each answering with the case.
# Usage: bench/hostile_feeds.sh BUILD_DIR [SOURCES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
source "$root/scripts/lib/build-settings.sh"
in_page_session "$root" "$build" '
build=$1
sources=()
for n in $(seq "$2"); do sources+=(--source "http://$MARQUEL_PAGE_HOST/$n"); done
start_x yes
python3 "$0/bench/hostile_feeds.py" "$WORK/corpus"
touch "$WORK/case"
serve_page "$WORK/case" --answered "$WORK/answered.log"

shows_a_window() { [ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]; }

printf "%-28s %9s %9s  %s\n" case "peak kB" "read kB" outcome
for file in "$WORK"/corpus/*; do
    cp "$file" "$WORK/page.html"
    : >"$WORK/answered.log"
    "$build/app/marquel" "${sources[@]}" >"$WORK/app.log" 2>&1 &
    app=$!
    wait_for 60 test -s "$WORK/answered.log" || fail "no request for $file"
    wait_for 60 shows_a_window $app || fail "neither window nor box for $file"
    sleep 1
    peak=$(awk "/VmHWM/ {print \$2}" /proc/$app/status)
    kill $app
    wait $app 2>/dev/null || true
    read -r before after outcome < <("$build/bench/feed_memory" "$file")
    printf "%-28s %9d %9d  %s\n" "$(basename "$file")" "$peak" $((after - before)) "$outcome"
done
' "${2:-1}"
