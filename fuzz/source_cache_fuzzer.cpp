// The cache file reader on any bytes: it must never crash, and whatever it accepts must come back
// unchanged through the writer.

#include "SourceCacheFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source = "https://news.example.jp/rss.xml";
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<SourceState> state = DecodeSourceState(bytes, source);
    if (state && DecodeSourceState(EncodeSourceState(*state, source), source) != state)
        std::abort();
    return 0;
}
