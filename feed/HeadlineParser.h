#pragma once

// The parse stage of the headline refresh: it cuts the headline block out of the converted page
// between two marker comments and takes seven link and title pairs from it with plain byte
// searches. It parses no HTML; odd pages give odd but well-defined rows, never a failure.

#include "FeedConfig.h"
#include "HeadlineRow.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A byte position counted from 1; 0 means "not found". Positions, counts and their differences
// are signed, and a negative count means an empty result.
using TextPos = std::int64_t;

// Position of the first exact occurrence of pattern in text (it may begin on the second byte of
// a double-byte character); 0 when there is none or when either text is empty.
TextPos FindInText(std::string_view text, std::string_view pattern);

// The bytes from position from onward, count of them but no more than remain. Empty when from
// lies past the end or count < 1; a from below 1 counts as 1 without reducing count.
std::string SubText(std::string_view text, TextPos from, TextPos count);

// text with every occurrence of the ASCII pattern deleted in one left-to-right pass; letters
// match regardless of case. Text joined across a deletion is not searched again, and an
// occurrence that begins on the second byte of a Shift_JIS double-byte character (an odd run of
// lead bytes directly before it) is not taken.
std::string RemoveAllIgnoringCase(std::string_view text, std::string_view pattern);

inline constexpr std::string_view BlockStartMarker = "<!---midashi-->";
inline constexpr std::string_view BlockEndMarker = "<!---/midashi-->";

namespace headline_detail {

// Three texts joined at compile time, so that the picture addresses can be constants built
// from the configured host names.
template <std::size_t Size> struct JoinedText {
    std::array<char, Size> Bytes{};

    constexpr JoinedText(std::string_view first, std::string_view second, std::string_view third) {
        auto out = std::copy(first.begin(), first.end(), Bytes.begin());
        out = std::copy(second.begin(), second.end(), out);
        std::copy(third.begin(), third.end(), out);
    }
    constexpr std::string_view View() const { return {Bytes.data(), Size}; }
};

template <const std::string_view& Host, const std::string_view& Path>
inline constexpr JoinedText<7 + Host.size() + Path.size()> HttpUrl{"http://", Host, Path};

inline constexpr std::string_view NewPicturePath = "/images/new2.gif";
inline constexpr std::string_view PhotoIconPath = "/images/icon/photo.gif";
inline constexpr std::string_view ClearPicturePath = "/images/clear.gif";

} // namespace headline_detail

// Picture addresses deleted from the block before the links are searched, in this order; they
// begin with "http" too and would otherwise be taken for links.
inline constexpr std::array<std::string_view, 3> StrippedImageUrls = {
    headline_detail::HttpUrl<ImageHost1, headline_detail::NewPicturePath>.View(),
    headline_detail::HttpUrl<ImageHost2, headline_detail::PhotoIconPath>.View(),
    headline_detail::HttpUrl<ImageHost1, headline_detail::ClearPicturePath>.View(),
};

// The seven rows of a Shift_JIS page, row 1 first. Missing markers, links or titles give empty
// texts; there are always seven rows, each Title and Link a piece of the page.
HeadlineRows ExtractHeadlines(std::string_view page);
