#pragma once

// The words every layer shares about what the window shows: a row, the number of rows and the
// time of the item a row came from. No Qt and no rules, so that any folder may include it.

#include "TextEncoding.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>

struct HeadlineRow {
    std::string Title;
    std::string Link;
    TextEncoding TitleEncoding = TextEncoding::Cp932; // a set source's feed titles are UTF-8
};

inline constexpr int HeadlineRowCount = 7;
using HeadlineRows = std::array<HeadlineRow, HeadlineRowCount>;

// When an item was published, in UTC; nothing when the item gives no date that can be read.
using ItemTime = std::optional<std::chrono::sys_seconds>;
