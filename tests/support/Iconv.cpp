/*
 * Wraps glibc iconv for the tests: one whole conversion in a single call, with ToShiftJis as the
 * UTF-8 to code page 932 case that must succeed.
 */
#include "Iconv.h"

#include <iconv.h>
#include <stdexcept>
#include <vector>

std::optional<std::string> IconvConvert(const char* from, const char* to, std::string_view text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert between these encodings");
    std::string input(text);
    // Room is four output bytes per input byte plus 16; running out makes iconv fail, which
    // returns nullopt like a rejected byte.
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

std::string ToShiftJis(std::string_view utf8) {
    if (auto converted = IconvConvert("UTF-8", "CP932", utf8))
        return *converted;
    throw std::runtime_error("not convertible to Shift_JIS: " + std::string(utf8));
}
