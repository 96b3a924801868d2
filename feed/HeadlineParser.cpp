#include "HeadlineParser.h"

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

bool IsSjisLeadByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

char FoldAsciiCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view pattern) {
    if (text.size() < pattern.size())
        return false;
    return std::equal(pattern.begin(), pattern.end(), text.begin(),
                      [](char p, char t) { return FoldAsciiCase(p) == FoldAsciiCase(t); });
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
        afterOddLeadRun = IsSjisLeadByte(text[at]) && !afterOddLeadRun;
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
