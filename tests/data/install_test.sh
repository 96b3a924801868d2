#!/usr/bin/env bash
# `cmake --install` of a build tree: the program, its desktop entry, its icon at every size the
# menus ask for and its AppStream metadata, each accepted by the desktop's own validators.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

expected=(
    bin/marquel
    share/applications/marquel.desktop
    share/icons/hicolor/16x16/apps/marquel.png
    share/icons/hicolor/24x24/apps/marquel.png
    share/icons/hicolor/48x48/apps/marquel.png
    share/icons/hicolor/scalable/apps/marquel.svg
    share/metainfo/jp.example.Marquel.metainfo.xml
)
for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || { echo "FAIL: $file not installed" >&2; exit 1; }
done
for size in 16 24 48; do
    actual=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/marquel.png")
    [ "$actual" = "${size}x${size}" ] || { echo "FAIL: ${size} px icon is $actual" >&2; exit 1; }
done
grep -qx 'Categories=Network;News;' "$prefix/share/applications/marquel.desktop" ||
    { echo "FAIL: desktop entry categories" >&2; exit 1; }
desktop-file-validate "$prefix/share/applications/marquel.desktop"
# The whole tree, so that the metadata's launchable is checked against the installed entry.
appstreamcli validate-tree --no-net "$prefix" >/dev/null
echo "install test passed"
