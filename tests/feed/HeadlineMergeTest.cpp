/*
 * Checks MergeSources, which turns several sources' lists of items, each a link and an optional
 * date, into at most seven rows naming a source and an item index. The table cases fix the order:
 * dated items newest first, ties by source and then document order, then undated items in rounds
 * by their place in each source. Further cases fix how one link listed by several sources becomes
 * a single row. The first source keeps it or, given source addresses, the source whose host serves
 * it does, and the row takes the later date another copy gives it.
 */
#include "HeadlineMerge.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using Sources = std::vector<std::vector<MergeItem>>;
using Origins = std::vector<RowOrigin>;

// An item dated minutes after a fixed moment; the link names it in tests' messages.
MergeItem At(int minute, std::string link) {
    // All dates share one day, so the minute alone orders them.
    return {std::move(link), sys_days{2026y / 12 / 12} + minutes{minute}};
}

MergeItem Undated(std::string link) {
    return {std::move(link), std::nullopt};
}

struct MergeCase {
    const char* name;
    Sources sources;
    Origins rows;
};

// Lists the links of the rows MergeSources returned, so a failure shows the produced order by name
// rather than by indices.
std::string Described(const Sources& sources, const Origins& rows) {
    std::string text;
    for (const RowOrigin& row : rows)
        text += sources[row.Source][row.Item].Link + " ";
    return text;
}

TEST(MergeSources, OrdersNewestFirstThenUndatedInTurn) {
    // Traced for the undated case: b1 is the only dated item and leads, then round one takes a1
    // and c1, round two a2 and b2, round three a3. In the last case the four b items and a4, a3,
    // a2 fill the seven rows, so a1 and c1 drop out.
    const MergeCase cases[] = {
        {"no sources", {}, {}},
        {"one source keeps its order, dated or not, repeats and all",
         {{At(1, "a"), Undated("b"), At(9, "c"), At(5, "a")}},
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {"interleaved dates from three sources",
         {{At(50, "a1"), At(30, "a2"), At(10, "a3")},
          {At(45, "b1"), At(25, "b2"), At(5, "b3")},
          {At(40, "c1"), At(20, "c2"), At(0, "c3")}},
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}},
        {"a source out of date order is sorted too",
         {{At(1, "a1"), At(9, "a2")}, {At(5, "b1")}},
         {{0, 1}, {1, 0}, {0, 0}}},
        {"equal dates in the order of the sources, then of the documents",
         {{At(7, "a1"), At(7, "a2")}, {At(7, "b1")}, {At(8, "c1"), At(7, "c2")}},
         {{2, 0}, {0, 0}, {0, 1}, {1, 0}, {2, 1}}},
        {"undated after dated, the sources in turn",
         {{Undated("a1"), Undated("a2"), Undated("a3")},
          {At(1, "b1"), Undated("b2")},
          {Undated("c1")}},
         {{1, 0}, {0, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}},
        {"a link from two sources is the first source's, at the later date the other gives it",
         {{At(0, "same"), At(5, "a2")}, {At(9, "same"), Undated("a2")}},
         {{0, 0}, {0, 1}}},
        {"an undated link takes the date another source gives it",
         {{Undated("same"), At(5, "a2")}, {At(9, "same")}},
         {{0, 0}, {0, 1}}},
        {"a source's own repeat stays",
         {{At(3, "x"), At(1, "x")}, {At(2, "y")}},
         {{0, 0}, {1, 0}, {0, 1}}},
        {"items without links are never the same",
         {{Undated(""), Undated("")}, {Undated("")}},
         {{0, 0}, {1, 0}, {0, 1}}},
        {"an empty source takes no turn", {{}, {Undated("b1"), Undated("b2")}}, {{1, 0}, {1, 1}}},
        {"seven rows at most, the newest",
         {{At(1, "a1"), At(2, "a2"), At(3, "a3"), At(4, "a4")},
          {At(5, "b1"), At(6, "b2"), At(7, "b3"), At(8, "b4")},
          {Undated("c1")}},
         {{1, 3}, {1, 2}, {1, 1}, {1, 0}, {0, 3}, {0, 2}, {0, 1}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Origins rows = MergeSources(c.sources);
        EXPECT_EQ(rows, c.rows) << Described(c.sources, rows);
    }
}

// The audit's case: feed B lists A's article at 09:20, A itself at 08:00, and seven items of a
// third feed fall between. The article is shown once, A's, at 09:20.
TEST(MergeSources, AFreshCopyInAnotherSourceBringsTheOwnersArticleUp) {
    const std::vector<std::string> addresses = {"https://a.example/feed", "https://b.example/feed",
                                                "https://c.example/feed"};
    // Source 2 starts empty and gets seven items dated 08:10 to 08:16, all newer than A's own
    // 08:00 copy, so the story can only reach the top seven by taking B's 09:20 date.
    Sources sources = {
        {At(8 * 60, "https://a.example/story")}, {At(9 * 60 + 20, "https://a.example/story")}, {}};
    for (int n = 0; n < 7; ++n)
        sources[2].push_back(At(8 * 60 + 10 + n, "https://c.example/" + std::to_string(n)));
    const Origins rows = MergeSources(sources, addresses);
    // The story plus six of the third feed's items fill the seven rows; B's copy gives no row, and
    // item (2, 0), at 08:10, falls out.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], (RowOrigin{0, 0})) << Described(sources, rows);
    EXPECT_EQ(rows[1], (RowOrigin{2, 6}));
}

TEST(MergeSources, ALinkBelongsToTheSourceWhoseHostServesIt) {
    const std::vector<std::string> addresses = {
        "https://aggregator.example/feed", "https://www.news.example/rss", "http://other.example/"};
    const struct {
        const char* name;
        Sources sources;
        Origins rows;
    } cases[] = {
        {"the serving source keeps its item though listed second and dated earlier",
         {{At(9, "https://news.example/1")}, {At(1, "https://news.example/1")}},
         {{1, 0}}},
        {"a host under the source's domain is served by it",
         {{At(9, "http://sport.news.example/2")}, {At(1, "http://sport.news.example/2")}},
         {{1, 0}}},
        {"a look-alike host is not",
         {{At(9, "http://evilnews.example/3")}, {At(1, "http://evilnews.example/3")}},
         {{0, 0}}},
        {"no source serves it: the first source keeps it",
         {{At(1, "http://elsewhere.example/4")}, {}, {At(9, "http://elsewhere.example/4")}},
         {{0, 0}}},
        {"the server's own repeats stay, the taker's item goes and lends its date to the first",
         {{At(9, "https://news.example/5"), At(8, "https://other.example/x")},
          {At(2, "https://news.example/5"), At(1, "https://news.example/5")}},
         {{1, 0}, {0, 1}, {1, 1}}},
    };
    // In the last case source 1 serves news.example/5, so its first copy takes source 0's date 9
    // and leads, source 0's other link at 8 follows, and source 1's own repeat at 1 stays last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Origins rows = MergeSources(c.sources, addresses);
        EXPECT_EQ(rows, c.rows) << Described(c.sources, rows);
    }
}

} // namespace
