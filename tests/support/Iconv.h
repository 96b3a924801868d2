#pragma once

// glibc iconv for the tests: an independent oracle for the conversion, and a way to write
// expected Shift_JIS texts in plain Japanese.

#include <optional>
#include <string>
#include <string_view>

// text converted by glibc iconv, or nothing when iconv rejects any of it.
std::optional<std::string> IconvConvert(const char* from, const char* to, std::string_view text);

// UTF-8 text as code page 932 bytes; raises std::runtime_error when it has no such form.
std::string ToShiftJis(std::string_view utf8);
