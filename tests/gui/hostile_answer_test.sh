#!/usr/bin/env bash
# The shipped binary against answers that its parsers would take minutes over: a feed title and a
# page's feed link with 80,000 attributes each fail the start with one box, and the program ends
# with exit code 0 once it is answered. The end of the session while the largest answer that is
# read gets parsed ends the program in order, with exit code 0.
# Usage (inside netns-run): hostile_answer_test.sh MARQUEL
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1
SOURCE="http://$MARQUEL_PAGE_HOST/feed.xml"

# Writes the answer of the given shape into the served page.
write_answer() { # shape
    python3 - "$1" "$WORK/page.html" <<'PY'
import sys
shape, path = sys.argv[1], sys.argv[2]
attributes = "".join(f" a{n}=''" for n in range(80000))
names = "".join(f" b{n}" for n in range(80000))
item = "<item" + "".join(f" a{n}=''" for n in range(64)) + "><title>T</title></item>"
answers = {
    "feed title": f"<?xml version='1.0'?><rss><channel><item><title{attributes}>T</title>"
                  "</item></channel></rss>",
    "page link": "<html><head><link rel=alternate type=application/rss+xml href=/f"
                 f"{names}></head></html>",
    "largest read": "<rss><channel>" + item * ((8 << 20) // len(item) - 1) + "</channel></rss>",
}
with open(path, "w") as page:
    page.write(answers[shape])
PY
}

test_attribute_floods_fail_the_start() {
    local shape
    for shape in "feed title" "page link"; do
        write_answer "$shape"
        timeout 60 "$MARQUEL" --source "$SOURCE" >"$WORK/app.log" 2>&1 &
        local app=$!
        expect_failed_start_box
        answer_error_box
        expect_exit_zero "$app" "after the $shape flood"
    done
}

test_session_end_during_a_parse_ends_in_order() {
    write_answer "largest read"
    : >"$WORK/answered.log"
    timeout 60 "$MARQUEL" --source "$SOURCE" >"$WORK/app.log" 2>&1 &
    local app=$!
    wait_for 15 test -s "$WORK/answered.log" || fail "the feed was not answered"
    kill -TERM "$app"
    expect_exit_zero "$app" "after SIGTERM during the parse"
}

start_x yes
: >"$WORK/empty.html"
serve_page "$WORK/empty.html" --answered "$WORK/answered.log"
test_attribute_floods_fail_the_start
test_session_end_during_a_parse_ends_in_order
echo "hostile answer test passed"
