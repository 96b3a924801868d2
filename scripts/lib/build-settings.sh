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
