#!/usr/bin/env bash
# The shipped binary speaks the user's language: under a Japanese locale --help and a refused
# option answer in Japanese (Qt's own parser texts too), a set source's failure text in the
# failed start's box reads Japanese to a screen reader, and so do feed mode's tray menu and
# Sources dialog with Qt's own buttons; under LANG=C all of it is English.
# Usage (inside netns-run): language_test.sh MARQUEL
set -euo pipefail
source "$(dirname "$0")/session.sh"
session_start
MARQUEL=$1
TREE="$(dirname "$0")/atspi_tree.py"

tree() { /usr/bin/python3 "$TREE" "$@"; } # Debian's python, which has pyatspi

# Runs marquel without a display in a locale; its standard output and error go to out and err.
run_in() { # LANG value, arguments...
    local lang=$1
    shift
    env -u DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$lang" "$MARQUEL" "$@" \
        >"$WORK/out" 2>"$WORK/err" </dev/null || true
}

expect_in() { # file, text, what
    grep -qF -- "$2" "$WORK/$1" || fail "$3: $(cat "$WORK/$1")"
}

test_command_line_in_japanese_and_english() {
    run_in ja_JP.UTF-8 --help
    expect_in out "使い方: marquel [--source URL]..." "Japanese --help"
    expect_in out "このヘルプを表示して終了します。" "Japanese --help options"
    expect_in out "オプション:" "Qt's own heading in Japanese --help"
    run_in ja_JP.UTF-8 --bogus
    expect_in err "'bogus' は未知のオプションです。" "Japanese refusal of an unknown option"
    run_in ja_JP.UTF-8 --source ftp://x.jp/
    expect_in err "--source には http または https の絶対 URL が必要です。" "Japanese refusal"
    run_in ja_JP.UTF-8 --import-opml "$WORK"
    expect_in err "$WORK はフォルダーで、OPML ファイルではありません。" "Japanese OPML refusal"
    run_in C --help
    expect_in out "Usage: marquel [--source URL]..." "English --help"
    expect_in out "Show this help and end." "English --help options"
    run_in C --bogus
    expect_in err "Unknown option 'bogus'." "English refusal of an unknown option"
    run_in C --import-opml "$WORK"
    expect_in err "$WORK is a folder, not an OPML file." "English OPML refusal"
}

box_reads() { # read whole: grep -q ending early breaks the pipe under pipefail
    local boxes
    boxes=$(tree boxes) && grep -qF "$1" <<<"$boxes"
}

test_failure_text_in_the_box() { # LANG value, the text the box shows
    LANG=$1 "$MARQUEL" --source "http://$MARQUEL_PAGE_HOST/feed.xml" >"$WORK/app.log" 2>&1 &
    local app=$!
    SESSION_PIDS+=("$app")
    wait_for 15 has_error_box || fail "no box for the failed source under LANG=$1"
    wait_for 10 box_reads "$2" || fail "box under LANG=$1: $(tree boxes | paste -sd'|')"
    answer_error_box
    expect_exit_zero "$app" "after the failed start under LANG=$1"
}

# The tray menu's entries as a screen reader follows them, then its Sources dialog.
test_feed_mode_in() { # LANG value, menu entries joined by |, the dialog's title, its Add, Cancel
    LANG=$1 XDG_CONFIG_HOME="$WORK/config.$1" "$MARQUEL" --source "http://$MARQUEL_PAGE_HOST/" \
        >"$WORK/app.log" 2>&1 &
    APP=$!
    SESSION_PIDS+=("$APP")
    wait_for 15 has_tray_icon || fail "no tray icon under LANG=$1"
    open_menu
    local entries
    entries=$(tree focus_walk Down 4 | grep '^menu item' | cut -f2 | paste -sd'|')
    [ "$entries" = "$2" ] || fail "menu entries under LANG=$1: $entries"
    xdotool key Escape
    wait_for 5 has_no_menu || fail "Escape left the menu open"
    choose_from_menu s
    wait_for 10 has_dialog_named "$3" ||
        fail "no dialog named $3 under LANG=$1: $(tree roles_everywhere | paste -sd'|')"
    local buttons
    buttons=$(tree items "push button")
    grep -qx "$4" <<<"$buttons" && grep -qx "$5" <<<"$buttons" ||
        fail "dialog buttons under LANG=$1: $(paste -sd'|' <<<"$buttons")"
    tree do "$5"
    choose_from_menu q
    expect_exit_zero "$APP" "after Quit under LANG=$1"
}

has_dialog_named() {
    local objects
    objects=$(tree roles_everywhere) && grep -qxF "$(printf 'dialog\t%s' "$1")" <<<"$objects"
}

test_command_line_in_japanese_and_english
start_x yes
start_accessibility_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset LANGUAGE LC_ALL LC_MESSAGES
echo 5 >"$WORK/short" # every answer ends after 5 bytes: the source fails with a text of ours,
# libcurl's reason after it
serve_page /dev/null --short-file "$WORK/short"
echo '<rss><channel><item><title>t</title></item></channel></rss>' >"$WORK/page.html"
test_failure_text_in_the_box ja_JP.UTF-8 "ページを取得できませんでした: "
test_failure_text_in_the_box C "The page could not be fetched: "
rm "$WORK/short"
test_feed_mode_in ja_JP.UTF-8 "ウィンドウを隠す(H)|今すぐ更新(R)|ソース(S)…|終了(Q)" "Marquel のソース" 追加 キャンセル
test_feed_mode_in C "Hide|Refresh now|Sources…|Quit" "Marquel Sources" Add Cancel
echo "language test passed"
