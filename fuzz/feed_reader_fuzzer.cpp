// ReadSource on any answer under any of the Content-Types that change its reading: no fault,
// bounded time and memory (libFuzzer's limits watch those), and every link it gives is an
// absolute http or https URL in printable ASCII.

#include "FeedReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace {

bool IsKeptLink(std::string_view link) {
    if (link.empty())
        return true;
    if (!link.starts_with("http://") && !link.starts_with("https://"))
        return false;
    for (const char c : link) {
        if (c <= ' ' || c > '~')
            return false;
    }
    return true;
}

// Chosen by the input's size, so that every byte stays the answer's and the seeds read as written.
constexpr std::string_view ContentTypes[] = {
    "",
    "text/xml; charset=iso-8859-1",
    "application/rss+xml; charset=\"Shift_JIS\"",
    "application/feed+json",
    "application/json",
    "text/html; charset=utf-8",
    "application/xml; charset=x-unheard-of",
};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    const SourceReading reading = ReadSource(answer, "http://feed.example.jp/dir/top.xml",
                                             ContentTypes[size % std::size(ContentTypes)]);
    Check(IsKeptLink(reading.FeedUrl));
    Check((reading.What == SourceReading::Kind::PageNamingFeed) == !reading.FeedUrl.empty());
    // A failure says what was wrong and a plain page may say what it is; a feed says nothing.
    using Kind = SourceReading::Kind;
    Check(reading.What != Kind::Failure || !reading.Message.empty());
    Check(reading.What == Kind::Failure || reading.What == Kind::PlainPage ||
          reading.Message.empty());
    Check(reading.Dates.size() <= reading.Rows.size());
    for (const HeadlineRow& row : reading.Rows) {
        Check(IsKeptLink(row.Link));
        Check(row.Title.find('\0') == std::string::npos);
    }
    return 0;
}
