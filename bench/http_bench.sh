#!/usr/bin/env bash
# Runs build/bench/http_bench in a private network namespace whose only trusted authority is the
# test one, so the https figures run too. Usage: bench/http_bench.sh BUILD_DIR [benchmark flags]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
shift
source "$root/scripts/lib/build-settings.sh"
exec "$root/tests/support/netns-run" "$(build_setting "$build" MARQUEL_PAGE_HOST)" \
    "$root/tests/support/with-test-ca" "$build/bench/http_bench" "$@"
