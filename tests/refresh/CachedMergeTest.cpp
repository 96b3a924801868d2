#include "CachedMerge.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::seconds;

CachedRow Dated(const std::string& title, long long time) {
    return {title, "http://host/" + title, TimePoint(seconds(time))};
}

CachedRows RowsOf(std::initializer_list<CachedRow> items) {
    CachedRows rows;
    std::copy(items.begin(), items.end(), rows.begin());
    return rows;
}

// Each row as "title@source", "" for an empty row.
std::vector<std::string> Shown(const SourceRows& merged) {
    std::vector<std::string> shown;
    for (const SourceRow& row : merged) {
        const HeadlineRow& r = row.Row;
        EXPECT_EQ(r.TitleEncoding, TextEncoding::Utf8);
        EXPECT_EQ(row.Source.has_value(), !r.Title.empty() || !r.Link.empty());
        shown.push_back(row.Source ? r.Title + "@" + std::to_string(*row.Source) : std::string());
    }
    return shown;
}

// The order itself is MergeSources' (its own table); these are what the cache's rows add to it.
TEST(MergeCachedRows, TakesEachSourcesLastGoodItemsByDate) {
    struct Case {
        const char* Name;
        std::vector<std::optional<CachedRows>> Sources;
        std::vector<std::string> Rows;
    };
    const CachedRows b = RowsOf({Dated("b1", 40), Dated("b2", 20)});
    const CachedRows undated = RowsOf({{"u1", "http://u/1"}, {}, {"", "http://u/3"}});
    const Case cases[] = {
        {"a source that never gave rows keeps its place",
         {std::nullopt, b},
         {"b1@1", "b2@1", "", "", "", "", ""}},
        {"rows with neither title nor link are no items; undated ones come last",
         {undated, b},
         {"b1@1", "b2@1", "u1@0", "@0", "", "", ""}},
        {"nothing at all", {std::nullopt, std::nullopt}, {"", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Shown(MergeCachedRows(c.Sources)), c.Rows);
    }
}

TEST(MergeCachedRows, RowsCarryTheCachedTitleLinkDateAndKey) {
    const SourceRows merged = MergeCachedRows({RowsOf(
        {{"株価", "http://x/1", std::nullopt}, Dated("b1", 40), {"無題", "", std::nullopt}})});
    EXPECT_EQ(merged[0].Row.Title, "株価");
    EXPECT_EQ(merged[0].Row.Link, "http://x/1");
    EXPECT_EQ(merged[0].Key, "http://x/1");
    EXPECT_EQ(merged[1].Date, TimePoint(seconds(40)));
    EXPECT_EQ(merged[2].Key, "無題") << "an item without a link is told apart by its title";
    EXPECT_EQ(merged[3].Key, "");
}

} // namespace
