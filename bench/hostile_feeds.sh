#!/usr/bin/env bash
# The hostile corpus (hostile_feeds.py: answers under the 8 MiB body cap built to cost memory)
# read one answer per process as a refresh reads a set source's answer. Prints per case the
# outcome and the memory the reading added to the peak (VmHWM) beyond the answer itself; the
# program's peak is its resident memory before a refresh plus the 8 MiB answer plus this figure.
# Usage: bench/hostile_feeds.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
python3 "$root/bench/hostile_feeds.py" "$corpus"
printf "%-28s %10s  %s\n" case "added kB" outcome
for file in "$corpus"/*; do
    read -r before after outcome < <("$build/bench/feed_memory" "$file")
    printf "%-28s %10d  %s\n" "$(basename "$file")" $((after - before)) "$outcome"
done
