// EucToSjis on any bytes: no fault, never longer than its input, no NUL in the result, and every
// two-byte character it writes is a Shift_JIS lead byte followed by a trail byte.

#include "ByteRules.h"
#include "KanjiConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The conversion writes the JIS X 0208 grid only, whose lead bytes end at 0xEF.
bool IsLeadByte(unsigned char b) {
    return IsCp932LeadByte(static_cast<char>(b)) && b <= 0xEF;
}
bool IsTrailByte(unsigned char b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

bool IsWellFormedShiftJis(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto b = static_cast<unsigned char>(text[at]);
        if (b == 0 || (b >= 0x80 && !IsLeadByte(b)))
            return false;
        if (b >= 0x80 &&
            (++at == text.size() || !IsTrailByte(static_cast<unsigned char>(text[at]))))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string output = EucToSjis(input);
    if (output.size() > input.size() || !IsWellFormedShiftJis(output))
        std::abort();
    return 0;
}
