#!/usr/bin/env bash
# `cmake --install` of a build tree: the program, its desktop entry, its icon at every size the
# menus ask for, its AppStream metadata and its manual page in English and Japanese, each
# accepted by the desktop's own validators; the entry and the metadata carry Japanese too. Then the Debian package, built from the `package` preset in BUILD_DIR/package, must
# pass lintian with no error and no warning.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
    bin/marquel
    share/applications/marquel.desktop
    share/icons/hicolor/16x16/apps/marquel.png
    share/icons/hicolor/24x24/apps/marquel.png
    share/icons/hicolor/48x48/apps/marquel.png
    share/icons/hicolor/scalable/apps/marquel.svg
    share/metainfo/jp.example.Marquel.metainfo.xml
    share/man/man1/marquel.1.gz
    share/man/ja/man1/marquel.1.gz
    share/doc/marquel/copyright
    share/doc/marquel/changelog.gz
)
for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || fail "$file not installed"
done
for size in 16 24 48; do
    actual=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/marquel.png")
    [ "$actual" = "${size}x${size}" ] || fail "${size} px icon is $actual"
done
grep -qx 'Categories=Network;News;' "$prefix/share/applications/marquel.desktop" ||
    fail "desktop entry categories"
desktop-file-validate "$prefix/share/applications/marquel.desktop"
for key in 'Name\[ja\]' 'Comment\[ja\]'; do
    grep -q "^$key=" "$prefix/share/applications/marquel.desktop" || fail "desktop entry has no $key"
done
for tag in name summary; do
    grep -q "<$tag xml:lang=\"ja\">" "$prefix/share/metainfo/jp.example.Marquel.metainfo.xml" ||
        fail "AppStream metadata has no Japanese $tag"
done
# The whole tree, so that the metadata's launchable is checked against the installed entry.
appstreamcli validate-tree --no-net "$prefix" >/dev/null
# What lintian runs on manual pages: any message from groff is a fault in the page.
for page in man1 ja/man1; do
    man_messages=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/$page/marquel.1.gz" 2>&1 >/dev/null)
    [ -z "$man_messages" ] || fail "manual page $page: $man_messages"
done

# The package: hardened Release build, stripped, with dependencies from dpkg-shlibdeps.
package=$build/package
(cd "$source" && cmake --preset package -B "$package" >/dev/null)
cmake --build "$package" -j "$(nproc)" >/dev/null
rm -f "$package"/marquel_*.deb
(cd "$package" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(echo "$package"/marquel_*.deb)
# Informational tags count too: the hardening and stripping tags are only informational.
lintian --display-info --fail-on error,warning,info "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian"; }
dpkg-deb --extract "$deb" "$work"
# lintian checks fortification, RELRO, immediate binding and PIE, not the stack protector.
[[ $(nm -D "$work/usr/bin/marquel") == *__stack_chk_fail* ]] || fail "no stack protector"

version=$(dpkg-deb --field "$deb" Version)
changelog_version=$(zcat "$work/usr/share/doc/marquel/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version" ] || fail "changelog is at $changelog_version, package at $version"
grep -q "<release version=\"$version\"" "$work/usr/share/metainfo/jp.example.Marquel.metainfo.xml" ||
    fail "AppStream metadata has no release $version"
depends=$(dpkg-deb --field "$deb" Depends)
for needed in fonts-ipafont-gothic ca-certificates libqt6widgets6; do
    [[ "$depends" == *"$needed"* ]] || fail "package does not depend on $needed: $depends"
done
[ "$(dpkg-deb --field "$deb" Recommends)" = \
    "fonts-noto-cjk, fonts-noto-color-emoji, qt6-translations-l10n" ] ||
    fail "package recommends $(dpkg-deb --field "$deb" Recommends)"
echo "install test passed"
