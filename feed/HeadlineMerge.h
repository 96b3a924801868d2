#pragma once

// The seven rows out of several sources: which item of which source fills each row. It sees only
// an item's link and date, so the rows' own type (and the encoding of their titles) stays the
// caller's.

#include "HeadlineRow.h"

#include <cstddef>
#include <string>
#include <vector>

struct MergeItem {
    std::string Link; // empty when the item has none; two empty links are never the same
    ItemTime Date;
};

// An item by its source's place in the user's order and its own place in that source's document.
struct RowOrigin {
    std::size_t Source = 0;
    std::size_t Item = 0;
    bool operator==(const RowOrigin&) const = default;
};

// The origins of the rows, first row first, at most HeadlineRowCount of them; fewer when the
// sources hold fewer items. sources holds each source's items in document order, addresses each
// source's address as the user set it (fewer addresses: those sources serve no link).
// With one source its items keep their document order. With several, dated items come newest
// first (equal dates in the order of the sources, then of the documents), and undated ones after
// them, taken from the sources in turn, each in its document order. A link that several sources
// give belongs to the first source, in the user's order, whose host serves it (the link's host is
// the source's host, or lies under it, "www." aside), else to the first source that gives it: the
// other sources' items with that link are left out, so no source can put its titles on another's
// articles, but the owner's first item with the link takes the newest date any source gives it,
// so no fresh headline is lost to an older copy. A source's own repeats stay, at their own dates,
// as they would with that source alone.
std::vector<RowOrigin> MergeSources(const std::vector<std::vector<MergeItem>>& sources,
                                    const std::vector<std::string>& addresses = {});
