#include "Cp932.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace {

// glibc's "SHIFT_JIS" is JIS-strict (0x5C is the yen sign, no NEC/IBM rows); "CP932" is the
// code page the texts are really in.
class Cp932Decoder {
public:
    Cp932Decoder() : cd_(iconv_open("UTF-8", "CP932")) {}
    ~Cp932Decoder() {
        if (cd_ != InvalidDescriptor())
            iconv_close(cd_);
    }
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    std::string ToUtf8(std::string_view bytes) {
        std::string out;
        if (cd_ == InvalidDescriptor())
            return std::string(bytes);
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        while (inLeft > 0) {
            char buffer[1024];
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
                out += "\xEF\xBF\xBD"; // U+FFFD for the byte that starts no character
                ++in;
                --inLeft;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    static iconv_t InvalidDescriptor() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

} // namespace

QString FromCp932(std::string_view bytes) {
    Cp932Decoder decoder;
    const std::string utf8 = decoder.ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
