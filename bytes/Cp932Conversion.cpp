#include "Cp932Conversion.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

const iconv_t NoConversion = reinterpret_cast<iconv_t>(-1);

// How many input bytes one stand-in replaces, given the input from the byte iconv refused on.
using SkipRule = std::size_t (*)(std::string_view rest);

// The whole input through the iconv conversion `from` -> `to`, with `standIn` for every piece
// iconv refuses. An input that cannot be converted at all comes back unchanged.
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view standIn, SkipRule skip) {
    const iconv_t descriptor = iconv_open(to, from);
    if (descriptor == NoConversion)
        return std::string(input);
    std::string out;
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char buffer[1024];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(descriptor, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            const std::size_t skipped = std::min(inLeft, skip({in, inLeft}));
            out += standIn;
            in += skipped;
            inLeft -= skipped;
            iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(descriptor);
    return out;
}

std::size_t OneByte(std::string_view) {
    return 1;
}

// The input is valid UTF-8, so iconv refuses one whole character.
std::size_t OneUtf8Character(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest.front());
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

} // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    return Convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD", OneByte);
}

std::string Utf8ToCp932(std::string_view utf8) {
    return Convert("CP932", "UTF-8", utf8, "\x81\xAC", OneUtf8Character);
}
