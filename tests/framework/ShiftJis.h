#pragma once

// Expected messages are written in plain Japanese in the tests and compared as Shift_JIS bytes.

#include <iconv.h>
#include <stdexcept>
#include <string>

inline std::string ToShiftJis(const std::string& utf8) {
    const iconv_t converter = iconv_open("CP932", "UTF-8");
    std::string input = utf8;
    std::string output(utf8.size(), '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) {
        throw std::runtime_error("not convertible to Shift_JIS: " + utf8);
    }
    output.resize(output.size() - outLeft);
    return output;
}
