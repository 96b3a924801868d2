/*
 * Turns the program's byte strings into QString and back: code page 932 goes through the iconv
 * converters with UTF-8 as the bridge, and UTF-8 goes straight to Qt.
 */
#include "Cp932Text.h"

#include "Cp932Conversion.h"

QString FromCp932(std::string_view bytes) {
    const std::string utf8 = Cp932ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp932(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp932({utf8.constData(), static_cast<std::size_t>(utf8.size())});
}

QString DecodeText(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Cp932)
        return FromCp932(bytes);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
