#pragma once

// The seven rows of several sources, out of what each of them gave last: the cache holds every
// source's rows with their items' dates, so a source that was not asked, or failed, takes part
// with its last good items.

#include "SourceState.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// A row of the window as the sources filled it.
struct SourceRow {
    HeadlineRow Row;                   // the title in UTF-8
    std::optional<std::size_t> Source; // the source it came from, in the user's order; none: empty
    ItemTime Date;                     // its item's date, when the item gave one
    std::string Key;                   // what tells its item apart: the link, or the title without
};
using SourceRows = std::array<SourceRow, HeadlineRowCount>;

// sources holds each source's last good rows in the user's order, none for a source that never
// gave any, and addresses each source's address (MergeSources says which link stays whose). A row
// with neither title nor link is no item. Rows past the items are empty.
SourceRows MergeCachedRows(const std::vector<std::optional<CachedRows>>& sources,
                           const std::vector<std::string>& addresses = {});
