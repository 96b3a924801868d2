#!/usr/bin/env bash
# `marquel --import-opml` on a full disk: the start is refused with exit status 1 saying why, and
# the settings file stays whole, its sources and Interval kept for the next start.
# Usage (inside netns-run, which gives the test a mount namespace of its own): MARQUEL
set -euo pipefail
MARQUEL=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -n "${MARQUEL_PRIVATE_NETNS:-}" ] || fail "mounts a tmpfs: run it inside netns-run"
work=$(mktemp -d)
trap 'umount "$work/config" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/cache"
mount -t tmpfs -o size=64k tmpfs "$work/config"
mkdir "$work/config/marquel"
conf=$work/config/marquel/marquel.conf
printf '[General]\nSource=http://a.example/feed\nInterval=7\n' >"$conf"
cp "$conf" "$work/before.conf"
{
    printf '<opml version="2.0"><body>'
    for n in $(seq 16); do
        printf '<outline xmlUrl="http://example.jp/%s%s"/>' "$(head -c 1000 /dev/zero | tr '\0' a)" "$n"
    done
    printf '</body></opml>\n'
} >"$work/list.opml"
dd if=/dev/zero of="$work/config/filler" bs=4k 2>/dev/null || true

status=0
XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache LANGUAGE=C \
    "$MARQUEL" --import-opml "$work/list.opml" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status: $(cat "$work/err")"
grep -q "marquel.conf cannot be written: No space left on device" "$work/err" ||
    fail "the refusal does not say why: $(cat "$work/err")"
cmp -s "$conf" "$work/before.conf" || fail "the settings file changed: $(head -c 200 "$conf")"
[ "$(ls -A "$work/config/marquel")" = marquel.conf ] || fail "left beside it: $(ls -A "$work/config/marquel")"
echo "PASS"
