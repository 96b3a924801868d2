/*
 * Builds the window's rows from each source's cached rows. Each source's non-empty rows become
 * merge items, and MergeSources picks the source and item that fill each row. Each chosen row is
 * then copied back out of the cache, dated with the newest date any source gives its link. ItemsOf
 * keeps, beside the items, the cached row each one came from, so that an origin can be traced
 * back.
 */
#include "CachedMerge.h"

#include "HeadlineMerge.h"

namespace {

// A source's items and, for each, the row of its cached rows that holds it.
struct SourceItems {
    std::vector<MergeItem> Items;
    // Rows[i] is the cached row index of Items[i], and skipped rows make the two differ. For
    // example, filled rows 0 and 2 give two items and Rows {0, 2}.
    std::vector<std::size_t> Rows;
};

SourceItems ItemsOf(const std::optional<CachedRows>& rows) {
    SourceItems items;
    // A source with no cache still takes its place in the list, so source indices keep following
    // the user's order.
    if (!rows)
        return items;
    for (std::size_t row = 0; row < rows->size(); ++row) {
        const CachedRow& cached = (*rows)[row];
        if (cached.Title.empty() && cached.Link.empty())
            continue;
        items.Items.push_back({cached.Link, cached.Date});
        items.Rows.push_back(row);
    }
    return items;
}

// A link that other sources give too ranks at the newest date any of them gives it, and so its
// age is told.
ItemTime NewestDateOf(const std::vector<std::optional<CachedRows>>& sources,
                      const std::string& link, ItemTime date) {
    for (const std::optional<CachedRows>& rows : sources) {
        // An empty link is never matched, so an item with only a title keeps its own date.
        if (link.empty() || !rows)
            continue;
        for (const CachedRow& item : *rows)
            if (item.Link == link && item.Date && (!date || *item.Date > *date))
                date = item.Date;
    }
    return date;
}

} // namespace

SourceRows MergeCachedRows(const std::vector<std::optional<CachedRows>>& sources,
                           const std::vector<std::string>& addresses) {
    std::vector<SourceItems> items;
    std::vector<std::vector<MergeItem>> toMerge;
    for (const std::optional<CachedRows>& rows : sources) {
        items.push_back(ItemsOf(rows));
        toMerge.push_back(items.back().Items);
    }
    SourceRows merged;
    // Rows that no origin fills stay empty, but are still marked UTF-8.
    for (SourceRow& row : merged)
        row.Row.TitleEncoding = TextEncoding::Utf8;
    const std::vector<RowOrigin> origins = MergeSources(toMerge, addresses);
    for (std::size_t row = 0; row < origins.size(); ++row) {
        const RowOrigin& origin = origins[row];
        // origin.Item counts items only, so Rows turns it back into the index of the cached row.
        const CachedRow& from = (*sources[origin.Source])[items[origin.Source].Rows[origin.Item]];
        // The key is the link, or the title when there is no link.
        merged[row] = {{from.Title, from.Link, TextEncoding::Utf8},
                       origin.Source,
                       NewestDateOf(sources, from.Link, from.Date),
                       from.Link.empty() ? from.Title : from.Link};
    }
    return merged;
}
