#!/usr/bin/env bash
# The shipped binary draws a feed's titles in every script, with the fallback fonts installed: a
# Hangul title draws Hangul, not the "〓" of a title written so, and shows whole on its row's
# baseline, though its face's line is taller than the window face's.
# Usage (inside netns-run): scripts_test.sh MARQUEL
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1

write_feed() { # the items' titles
    local row=0 title
    {
        printf '<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>F</title>'
        for title in "$@"; do
            row=$((row + 1))
            printf '<item><title>%s</title><link>http://a.jp/%s</link></item>' "$title" "$row"
        done
        printf '</channel></rss>'
    } >"$WORK/feed.xml"
}

# Row N's band of the window, right of the bullets: 28 pixels from 8 above its title's top.
row_band() { # row, file
    local x y
    read -r x y _ _ < <(client_geometry "$WINDOW")
    import -window root -crop "181x28+$((x + 48))+$((y + 8 + 28 * ($1 - 1)))" "$2"
}

test_hangul_is_no_geta() {
    row_band 1 "$WORK/hangul.png"
    row_band 2 "$WORK/geta.png"
    [ "$(/usr/bin/compare -metric AE "$WORK/hangul.png" "$WORK/geta.png" null: 2>&1 || true)" != 0 ] ||
        fail "the Hangul row draws as the row of geta marks"
}

row_has_ink() { # row
    row_band "$1" "$WORK/band.png"
    [ "$(/usr/bin/convert "$WORK/band.png" -fx '(r>0.3 && g>0.3 && b<0.3)' -format '%[fx:mean]' \
        info:)" != 0 ]
}

# The row below the yellow ink's last pixels in an image, and the row of its first.
ink_rows() {
    local height top
    IFS='x+' read -r _ height _ top < <(/usr/bin/convert "$1" -fx '(r>0.3 && g>0.3 && b<0.3)' \
        -format '%@\n' info:)
    echo "$((top + height)) $top"
}

# The CJK face that draws Hangul has a taller line than the window's face; drawn on that line,
# the Hangul would sink below the label's bottom and be cut there.
test_hangul_sits_on_the_rows_baseline() {
    local hangul_bottom hangul_top japanese_bottom
    row_band 4 "$WORK/japanese.png"
    read -r hangul_bottom hangul_top < <(ink_rows "$WORK/hangul.png")
    read -r japanese_bottom _ < <(ink_rows "$WORK/japanese.png")
    [ "$hangul_bottom" = "$japanese_bottom" ] ||
        fail "the Hangul ends on row $hangul_bottom of its band, Japanese on $japanese_bottom"
    [ "$hangul_top" -gt 0 ] || fail "the Hangul reaches the row above"
}

write_feed "한국어" "〓〓〓" "Pokémon" "日本"
start_x yes
serve_page "$WORK/feed.xml"
start_marquel --source "http://$MARQUEL_PAGE_HOST/feed.xml"
wait_for 5 row_has_ink 4 || fail "the window shows no titles"
test_hangul_is_no_geta
test_hangul_sits_on_the_rows_baseline
echo "scripts test passed"
