#!/usr/bin/env bash
# The shipped binary with two sources, for screen readers: each push button's description holds
# its row's title, the source (the host, as the feed has no title of its own) and the item's age. Both sources are the same feed under two folders; its links are
# relative, so each source's items have links of their own, and equal dates put the sources'
# items in turn.
# Usage (inside netns-run): sources_access_test.sh MARQUEL
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1
TREE="$(dirname "$0")/atspi_tree.py"

tree() { /usr/bin/python3 "$TREE" "$@"; } # Debian's python, which has pyatspi
descriptions_match() { tree descriptions | paste -sd'|' | grep -qE "^$1\$"; }

cat >"$WORK/feed.xml" <<'FEED'
<rss><channel>
<item><title>first</title><link>first.html</link><pubDate>Sat, 12 Dec 2026 10:00:00 GMT</pubDate></item>
<item><title>second</title><link>second.html</link><pubDate>Sat, 12 Dec 2026 09:00:00 GMT</pubDate></item>
</channel></rss>
FEED

start_x yes
start_accessibility_bus
serve_page "$WORK/feed.xml"
one="http://$MARQUEL_PAGE_HOST/one/feed.xml"
two="http://$MARQUEL_PAGE_HOST/two/feed.xml"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_CACHE_HOME="$WORK/cache"
start_marquel --source "$one" --source "$two"
host=${MARQUEL_PAGE_HOST//./\\.}
want="first / $host · [^|]+\|first / $host · [^|]+\|second / $host · [^|]+\|"
want+="second / $host · [^|]+\|\|\|" # rows 5 to 7 are empty
wait_for 10 descriptions_match "$want" ||
    fail "descriptions: $(tree descriptions | paste -sd'|')"
echo "sources access test passed"
