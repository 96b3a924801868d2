// The answer reader on arbitrary bytes: never crashes, keeps to its caps, and reads the same answer
// whatever the split of the bytes into chunks (the first input byte picks the chunk size).

#include "HttpAnswer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::size_t MaxBody = 4096;
constexpr std::size_t MaxHead = 512;

HttpAnswerReader ReadInChunks(std::string_view bytes, std::size_t chunk) {
    HttpAnswerReader reader(MaxBody, MaxHead);
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        reader.Feed(bytes.substr(at, chunk));
    reader.Finish();
    return reader;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const HttpAnswerReader whole = ReadInChunks(bytes, bytes.size() + 1);
    const HttpAnswerReader split = ReadInChunks(bytes, static_cast<std::size_t>(data[0] % 16) + 1);
    Check(whole.State() == split.State() && whole.Fault() == split.Fault());
    Check(whole.StatusCode() == split.StatusCode() && whole.Header() == split.Header());
    Check(whole.Body() == split.Body());
    Check(whole.Body().size() <= MaxBody && whole.Header().size() <= MaxHead);
    Check(whole.State() == AnswerState::Complete || whole.State() == AnswerState::Failed);
    Check(whole.State() == AnswerState::Failed ||
          (whole.StatusCode() >= 100 && whole.StatusCode() <= 999));
    whole.HeaderField("Location");
    return 0;
}
