#include "HeadlineParser.h"

#include "ByteRules.h"

namespace {

constexpr std::string_view LinkStart = "http";
constexpr std::string_view LinkEnd = "\">";
constexpr std::string_view TitleEnd = "<";

TextPos Length(std::string_view text) {
    return static_cast<TextPos>(text.size());
}

// SubText without the copy: the parse stage narrows its working text many times.
std::string_view SubView(std::string_view text, TextPos from, TextPos count) {
    const TextPos length = Length(text);
    if (from > length || count < 1)
        return {};
    from = std::max<TextPos>(from, 1);
    const TextPos taken = std::min(count, length - from + 1);
    return text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(taken));
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view pattern) {
    return EqualIgnoringAsciiCase(text.substr(0, pattern.size()), pattern);
}

std::string_view CutBlock(std::string_view page) {
    const TextPos start = FindInText(page, BlockStartMarker);
    const TextPos end = FindInText(page, BlockEndMarker);
    return SubView(page, start, end - start);
}

std::string StripImages(std::string_view block) {
    std::string stripped(block);
    for (std::string_view url : StrippedImageUrls)
        stripped = RemoveAllIgnoringCase(stripped, url);
    return stripped;
}

// Takes one row from the front of work and leaves work at the row's title: the next row's
// searches start there, so a title holding "http" begins the next link.
HeadlineRow TakeRow(std::string_view& work) {
    const TextPos linkStart = FindInText(work, LinkStart);
    const TextPos linkEnd = FindInText(work, LinkEnd);
    HeadlineRow row;
    row.Link = SubView(work, linkStart, linkEnd - linkStart);
    work = SubView(work, linkEnd + Length(LinkEnd), Length(work) + linkEnd - linkStart);
    row.Title = SubView(work, 0, FindInText(work, TitleEnd) - 1);
    return row;
}

} // namespace

TextPos FindInText(std::string_view text, std::string_view pattern) {
    if (text.empty() || pattern.empty())
        return 0;
    const std::size_t at = text.find(pattern);
    return at == std::string_view::npos ? 0 : static_cast<TextPos>(at) + 1;
}

std::string SubText(std::string_view text, TextPos from, TextPos count) {
    return std::string(SubView(text, from, count));
}

std::string RemoveAllIgnoringCase(std::string_view text, std::string_view pattern) {
    std::string kept;
    kept.reserve(text.size());
    bool afterOddLeadRun = false;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!pattern.empty() && !afterOddLeadRun &&
            StartsWithIgnoringCase(text.substr(at), pattern)) {
            // The search goes on in what follows, so no lead byte run reaches back past here.
            at += pattern.size();
            continue;
        }
        afterOddLeadRun = IsCp932LeadByte(text[at]) && !afterOddLeadRun;
        kept.push_back(text[at++]);
    }
    return kept;
}

HeadlineRows ExtractHeadlines(std::string_view page) {
    const std::string stripped = StripImages(CutBlock(page));
    std::string_view work = stripped;
    HeadlineRows rows;
    for (HeadlineRow& row : rows)
        row = TakeRow(work);
    return rows;
}
