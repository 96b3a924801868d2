# shellcheck shell=bash
# Sourced by scripts and benchmarks that read what a build was configured with. Defines functions
# only.

# build_setting BUILD_DIR NAME [DEFAULT]: the value of the CMake cache entry NAME of the build in
# BUILD_DIR; DEFAULT when there is no such build or entry.
build_setting() {
    local value
    value=$(sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt" 2>/dev/null || true)
    echo "${value:-${3:-}}"
}

# in_page_session ROOT BUILD SCRIPT [ARGUMENT...]: runs the bash text SCRIPT, in place of this
# shell, inside a private network namespace that maps BUILD's page host to 127.0.0.1 and in a
# session begun by scripts/lib/session.sh. SCRIPT sees the project root as $0, BUILD as $1 and the
# ARGUMENTs after it.
in_page_session() {
    local root=$1 build=$2 script=$3
    shift 3
    exec "$root/tests/support/netns-run" "$(build_setting "$build" MARQUEL_PAGE_HOST)" bash -c "
set -euo pipefail
source \"\$0/scripts/lib/session.sh\"
session_start
$script" "$root" "$build" "$@"
}
