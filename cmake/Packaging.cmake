# The Debian package: `cpack --preset package`, or `cpack -G DEB` in a build directory.
# dpkg-shlibdeps works out the libraries the binary links (Qt's X11 platform plugin, which Qt loads
# at run time, comes with libqt6gui6 on Debian 12); the Japanese font the window draws with, and
# the trusted certificates every https fetch is verified against, are named here, as nothing
# links them (libcurl only recommends the certificates).
set(CPACK_PACKAGE_NAME marquel)
set(CPACK_PACKAGE_VENDOR "The Marquel developers")
set(CPACK_PACKAGE_CONTACT "The Marquel developers <marquel@example.co.jp>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese portal headlines in an always-on-top window")
set(CPACK_PACKAGE_DESCRIPTION
    "Marquel shows the seven top headlines of a Japanese web portal in one small\n\
window that stays on top, refreshed every minute. A click on a headline's\n\
bullet opens it in the desktop's web browser; an icon in the notification\n\
area hides the window and brings it back.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, ca-certificates")
# Glyphs the Japanese face lacks, for a feed's titles: ideographs beyond JIS, Hangul, colour emoji;
# and Qt's own texts (the boxes' buttons, the command line's errors) in Japanese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-noto-cjk, fonts-noto-color-emoji, qt6-translations-l10n")

include(CPack)
