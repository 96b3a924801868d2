/*
 * Converts between byte strings and spaced hex text so test failures print raw bytes, and loads
 * the EUC-JP sample portal page from the fixtures directory.
 */
#include "FeedTestSupport.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::string FromHex(std::string_view hex) {
    std::string bytes;
    // Reads two digits every three characters, so "41 A4" gives two bytes and a lone final digit
    // is dropped.
    for (std::size_t at = 0; at + 1 < hex.size(); at += 3)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)));
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex += {Digits[b >> 4], Digits[b & 0xF], ' '};
    }
    if (!hex.empty())
        hex.pop_back();
    return hex;
}

std::string ReadSamplePage() {
    std::ifstream file(MARQUEL_FIXTURES_DIR "/portal_page.euc.html", std::ios::binary);
    if (!file)
        throw std::runtime_error("sample portal page not found");
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
