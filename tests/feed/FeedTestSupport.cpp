#include "FeedTestSupport.h"

#include <fstream>
#include <iconv.h>
#include <sstream>
#include <stdexcept>
#include <vector>

std::string FromHex(std::string_view hex) {
    std::string bytes;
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

std::optional<std::string> IconvConvert(const char* from, const char* to, std::string_view text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert between these encodings");
    std::string input(text);
    std::vector<char> output(text.size() * 4 + 16);
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    const std::size_t converted = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    if (converted == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    return std::string(output.data(), static_cast<std::size_t>(out - output.data()));
}

std::string ReadSamplePage() {
    std::ifstream file(MARQUEL_FIXTURES_DIR "/portal_page.euc.html", std::ios::binary);
    if (!file)
        throw std::runtime_error("sample portal page not found");
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
