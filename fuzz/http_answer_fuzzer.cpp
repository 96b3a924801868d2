// What the HTTP component keeps of an answer, on arbitrary bytes: the input is cut into head lines
// up to the first blank line and the rest is body, handed over in chunks (the first input byte
// picks their size). Never crashes, keeps to its caps, whatever the split, and the caps are small
// enough that inputs reach them.

#include "HttpAnswer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::size_t MaxBody = 512;
constexpr std::size_t MaxHead = 256;

AnswerCollector Collect(std::string_view bytes, std::size_t chunk) {
    AnswerCollector answer(MaxBody, MaxHead);
    while (!bytes.empty() && !answer.HeadComplete() && answer.Fault() == AnswerFault::None) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size() - 1);
        answer.AddHeadLine(bytes.substr(0, end + 1));
        bytes.remove_prefix(end + 1);
    }
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        answer.AddBody(bytes.substr(at, chunk));
    return answer;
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
    const AnswerCollector whole = Collect(bytes, bytes.size() + 1);
    const AnswerCollector split = Collect(bytes, static_cast<std::size_t>(data[0] % 16) + 1);
    Check(whole.Header() == split.Header() && whole.StatusCode() == split.StatusCode());
    Check(whole.Header().size() <= MaxHead && whole.Body().size() <= MaxBody);
    Check((whole.Fault() == AnswerFault::BodyTooLarge) ==
          (split.Fault() == AnswerFault::BodyTooLarge));
    if (whole.Fault() == AnswerFault::None)
        Check(whole.Body() == split.Body());
    whole.HeaderField("Location");
    CutShortMessage(whole);
    return 0;
}
