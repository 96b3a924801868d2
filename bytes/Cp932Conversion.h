#pragma once

// Code page 932 to and from UTF-8, through glibc's "CP932" (not its "SHIFT_JIS", which is
// JIS-strict: 0x5C is the yen sign and the NEC/IBM rows are missing). No Qt.

#include <string>
#include <string_view>

// A byte that starts no valid character becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// `utf8` must be valid UTF-8; a character that code page 932 cannot hold becomes "〓" (0x81 0xAC).
std::string Utf8ToCp932(std::string_view utf8);
