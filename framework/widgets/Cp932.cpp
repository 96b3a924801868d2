/*
 * Converts code page 932 bytes to a QString by way of UTF-8.
 */
#include "Cp932.h"

#include "Cp932Conversion.h"

QString FromCp932(std::string_view bytes) {
    const std::string utf8 = Cp932ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
