#include "TitleFace.h"

#include <QFontInfo>
#include <QStringList>
#include <algorithm>

namespace {

bool IsJapaneseCharacter(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || // CJK punctuation, hiragana, katakana
           (c >= 0x3400 && c <= 0x9FFF) || // ideographs
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF); // ideographs beyond the basic plane
}

} // namespace

bool WritesJapanese(const QString& title) {
    const QList<uint> characters = title.toUcs4();
    return std::any_of(characters.begin(), characters.end(),
                       [](uint c) { return IsJapaneseCharacter(char32_t(c)); });
}

// A family list takes only the names of installed faces: fontconfig's own choice for the
// generic name is asked for by name first.
QFont TitleFace(const QString& title, const QFont& windowFont) {
    if (WritesJapanese(title))
        return windowFont;
    static const QString sansSerif = QFontInfo(QFont(QStringLiteral("sans-serif"))).family();
    QFont face = windowFont;
    face.setFamilies(QStringList{sansSerif} + windowFont.families());
    return face;
}
