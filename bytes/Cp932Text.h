#pragma once

// The program's texts are byte strings, code page 932 or UTF-8 (see TextEncoding); Qt draws
// Unicode. This is the one crossing point.

#include "TextEncoding.h"

#include <QString>
#include <string>
#include <string_view>

// Decodes code page 932 bytes; a byte that starts no valid character shows as U+FFFD.
QString FromCp932(std::string_view bytes);

// text in code page 932 through glibc's "CP932"; a character that code page 932 cannot hold
// becomes "〓" (0x81 0xAC).
std::string ToCp932(const QString& text);

// Decodes bytes of either kind; bytes that form no character show as U+FFFD.
QString DecodeText(std::string_view bytes, TextEncoding encoding);
