#pragma once

// The face a set source's title is drawn in. The Japanese face draws Greek and Cyrillic (and, in
// its proportional cut, Latin) as JIS writes them, in full-width cells: a title without Japanese
// goes to the desktop's proportional sans-serif face instead, and Japanese titles keep the
// Japanese face, Latin words in them included, so that each title reads in one face.

#include <QFont>
#include <QString>

// True when the title holds kana, ideographs or full-width forms.
bool WritesJapanese(const QString& title);

// The window's face for a Japanese title; else the sans-serif face at the same pixel size, with
// the window's face behind it for the characters the sans-serif face lacks.
QFont TitleFace(const QString& title, const QFont& windowFont);
