#pragma once

// Small rules on single bytes that several folders need. They ignore the user's locale on
// purpose: the texts they look at are protocol fields and Shift_JIS, never locale text.

#include <algorithm>
#include <string_view>

// 'A' to 'Z' lowered; every other byte as it is.
constexpr char AsciiLower(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// Equal with the letters a-z and A-Z taken as equal to each other; every other byte exactly.
constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// text without the leading and trailing bytes that are among `bytes`.
constexpr std::string_view Trim(std::string_view text, std::string_view bytes) {
    const std::size_t first = text.find_first_not_of(bytes);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(bytes) - first + 1);
}

// A byte that begins a two-byte character in Shift_JIS and code page 932.
constexpr bool IsCp932LeadByte(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
