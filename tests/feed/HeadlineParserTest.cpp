/*
 * Tests the Shift_JIS headline parser: its 1-based text helpers FindInText and SubText, the
 * case-blind deletion that skips double-byte characters, and ExtractHeadlines, which cuts a page's
 * marked block into seven title and link rows. The page cases pin down the rows for many layouts,
 * malformed ones included. The sample-page tests check the real portal page, converted from
 * EUC-JP, and check that every truncated copy of it yields rows that are substrings of the page.
 */
#include "HeadlineParser.h"

#include "FeedTestSupport.h"
#include "KanjiConversion.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>; // (Title, Link), row 1 first

// Flattens rows to pairs so EXPECT_EQ can compare and print them.
Rows RowsOf(const HeadlineRows& rows) {
    Rows result;
    for (const HeadlineRow& row : rows)
        result.emplace_back(row.Title, row.Link);
    return result;
}

std::string Block(const std::string& content) {
    return std::string(BlockStartMarker) + content + std::string(BlockEndMarker);
}

std::string ToUpperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return text;
}

// Positions are 1-based and 0 means not found, an empty pattern included; matching is byte-exact,
// so case matters, a lead byte such as 0x82 does not hide the match after it, and NUL bytes count
// like any other.
TEST(FindInText, FindsTheFirstExactOccurrence) {
    const struct {
        std::string_view text, pattern;
        TextPos position;
    } cases[] = {
        {"abc", "b", 2},
        {"abcabc", "ca", 3},
        {"abc", "abc", 1},
        {"abc", "abcd", 0},
        {"aXb", "x", 0},
        {"abc", "", 0},
        {"", "a", 0},
        {"", "", 0},
        {"\x82http", "http", 2},
        {std::string_view("a\0b", 3), std::string_view("\0b", 2), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindInText(c.text, c.pattern), c.position) << c.text << " / " << c.pattern;
}

// A start below 1 counts as 1 without shortening the count, so (0, 2) and (-10, 3) still give "ab"
// and "abc"; a count of 0 or less, or a start past the end, gives nothing, and the limits of
// TextPos behave the same way, with (Min, Max) and (1, Max) returning the whole text.
TEST(SubText, TurnsEveryPositionAndCountIntoAText) {
    constexpr TextPos Min = std::numeric_limits<TextPos>::min();
    constexpr TextPos Max = std::numeric_limits<TextPos>::max();
    const struct {
        TextPos from, count;
        std::string_view result;
    } cases[] = {
        {1, 5, "abcde"},     {2, 2, "bc"}, {5, 9, "e"},    {0, 2, "ab"},
        {-10, 3, "abc"},     {6, 1, ""},   {3, 0, ""},     {3, -4, ""},
        {Min, Max, "abcde"}, {Max, 1, ""}, {Min, Min, ""}, {1, Max, "abcde"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubText("abcde", c.from, c.count), c.result) << c.from << ", " << c.count;
    EXPECT_EQ(SubText("", 1, 1), "");
}

// Lead bytes here are 0x82, 0xE0 and 0x9F, while 0x80, 0xA0 and 0xFD lead nothing; a lead byte
// joins the next byte into one character, and a match may not begin on that second byte. Traced:
// in "\x82\xE0\x9F" "ab" the first two bytes pair and 0x9F pairs with a, so ab is never whole
// outside a character; in "\x82abab" the pair is 0x82 a, then the second ab is deleted. Deletion
// is one pass, so aabb leaves ab.
TEST(RemoveAllIgnoringCase, DeletesInOnePassOutsideDoubleByteCharacters) {
    const struct {
        const char* name;
        std::string_view text, pattern, result;
    } cases[] = {
        {"every occurrence", "aXbxc", "x", "abc"},
        {"letters in any case", "ABaBab", "ab", ""},
        {"other bytes exactly", "a[b", "a{b", "a[b"},
        {"a joined occurrence stays", "aabb", "ab", "ab"},
        {"after one lead byte",
         "\x82"
         "ab",
         "ab",
         "\x82"
         "ab"},
        {"after two lead bytes",
         "\x82\x82"
         "ab",
         "ab", "\x82\x82"},
        {"after three lead bytes of both ranges",
         "\x82\xE0\x9F"
         "ab",
         "ab",
         "\x82\xE0\x9F"
         "ab"},
        {"search goes on from the next byte",
         "\x82"
         "abab",
         "ab",
         "\x82"
         "ab"},
        {"the double-byte character ends before it",
         "\x82"
         "Aab",
         "ab",
         "\x82"
         "A"},
        {"bytes that lead nothing",
         "\x80\xA0\xFD"
         "ab",
         "ab", "\x80\xA0\xFD"},
        {"empty text", "", "ab", ""},
        {"empty pattern", "abc", "", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToHex(RemoveAllIgnoringCase(c.text, c.pattern)), ToHex(c.result)) << c.name;
}

TEST(StrippedImageUrls, JoinTheConfiguredHostsAndFixedPaths) {
    EXPECT_EQ(StrippedImageUrls[0], "http://" + std::string(ImageHost1) + "/images/new2.gif");
    EXPECT_EQ(StrippedImageUrls[1], "http://" + std::string(ImageHost2) + "/images/icon/photo.gif");
    EXPECT_EQ(StrippedImageUrls[2], "http://" + std::string(ImageHost1) + "/images/clear.gif");
}

struct PageCase {
    const char* name;
    std::string page;
    Rows rows;
};

// Every expected list has seven rows, with default pairs standing for empty ones.
std::vector<PageCase> PageCases() {
    const std::string picture1(StrippedImageUrls[0]);
    const std::string picture2(StrippedImageUrls[1]);
    const std::string picture3(StrippedImageUrls[2]);
    std::string misspelt = picture1;
    // Replaces the dot before the gif extension with an underscore, a non-letter difference that
    // case-blind matching does not excuse.
    misspelt[misspelt.size() - 4] = '_';
    const Rows empty(7);
    // Traced from the first example: a title is the text after a > up to the next <, and rows 3
    // and 4 hold Two with its first one and then two bytes dropped and no link. The second example
    // expects an empty second row between the two headlines, and in every case with no lower-case
    // http the expected link begins at the block's start marker.
    return {
        {"first worked example",
         "x" + Block(R"(<a href="httpA">One</a> <a href="httpB">Two</a>)") + "y",
         {{"One", "httpA"}, {"Two", "httpB"}, {"wo", ""}, {"o", ""}, {}, {}, {}}},
        {"second worked example: a stripped picture between two headlines",
         Block(R"(<a href="httpA">One</a><img src=")" + picture1 + R"("><a href="httpB">Two</a>)"),
         {{"One", "httpA"}, {}, {"Two", "httpB"}, {"wo", ""}, {"o", ""}, {}, {}}},
        {"empty page", "", empty},
        {"no end marker", std::string(BlockStartMarker) + R"(<a href="httpA">One</a>)", empty},
        {"end marker before start marker",
         std::string(BlockEndMarker) + Block(R"(<a href="httpA">One</a>)"), empty},
        {"no start marker: parsed from the first byte to the end marker's <",
         R"(<a href="httpA">One</a>)" + std::string(BlockEndMarker),
         {{"One", "httpA"}, {"ne", ""}, {"e", ""}, {}, {"/a>", ""}, {"a>", ""}, {">", ""}}},
        {"neither link start nor link end keeps the start marker in the titles",
         Block("abc<b>x</b>"),
         {{"!---midashi-->abc", ""},
          {"---midashi-->abc", ""},
          {"--midashi-->abc", ""},
          {"-midashi-->abc", ""},
          {"midashi-->abc", ""},
          {"idashi-->abc", ""},
          {"dashi-->abc", ""}}},
        {"a block of only the start marker", Block(""), empty},
        {"more attributes after the address",
         Block(R"(<a href="httpA" target="x">One</a>)"),
         {{"One", R"(httpA" target="x)"}, {"ne", ""}, {"e", ""}, {}, {}, {}, {}}},
        {"picture address with its path in capitals is removed",
         Block("<img src=" + ToUpperAscii(picture1).replace(0, 4, "http") +
               R"(><a href="httpA">One</a>)"),
         {{"One", "httpA"}, {"ne", ""}, {"e", ""}, {}, {}, {}, {}}},
        {"picture address differing in another byte starts a link",
         Block("<img src=" + misspelt + R"(><a href="httpA">One</a>)"),
         {{"One", misspelt + R"(><a href="httpA)"}, {"ne", ""}, {"e", ""}, {}, {}, {}, {}}},
        {"a link scheme in capitals is not found",
         Block(R"(<a href="HTTPA">One</a>)"),
         {{"One", std::string(BlockStartMarker) + R"(<a href="HTTPA")"},
          {"ne", ""},
          {"e", ""},
          {},
          {},
          {},
          {}}},
        {"a title holding http begins the next link inside it",
         Block(R"(<a href="httpA">see http now</a><a href="httpB">Two</a>)"),
         {{"see http now", "httpA"},
          {"Two", R"(http now</a><a href="httpB)"},
          {"wo", ""},
          {"o", ""},
          {},
          {},
          {}}},
        {"a title without a following < is empty",
         Block(R"(<a href="httpA">One)"),
         {{"", "httpA"}, {}, {}, {}, {}, {}, {}}},
        {"a link end that ends the block leaves nothing",
         Block(R"(<a href="httpA">)"),
         {{"", "httpA"}, {}, {}, {}, {}, {}, {}}},
        {"an occurrence joined by deleting one inside it stays",
         Block("<img src=" + picture1.substr(0, 9) + picture1 + picture1.substr(9) +
               R"(><a href="httpA">One</a>)"),
         {{"One", picture1 + R"(><a href="httpA)"}, {"ne", ""}, {"e", ""}, {}, {}, {}, {}}},
        {"entry 1 joined by deleting entry 2 stays",
         Block("<img src=" + picture1.substr(0, 9) + picture2 + picture1.substr(9) +
               R"(><a href="httpA">One</a>)"),
         {{"One", picture1 + R"(><a href="httpA)"}, {"ne", ""}, {"e", ""}, {}, {}, {}, {}}},
        {"a picture address on the second byte of a kanji stays",
         Block("\x82" + picture3 + R"(><a href="httpA">One</a>)"),
         {{"One", picture3 + R"(><a href="httpA)"}, {"ne", ""}, {"e", ""}, {}, {}, {}, {}}},
    };
}

TEST(ExtractHeadlines, YieldsTheRowsOfEachPageLayout) {
    for (const PageCase& c : PageCases())
        EXPECT_EQ(RowsOf(ExtractHeadlines(c.page)), c.rows) << c.name;
}

// The sample's picture addresses lie on the default image hosts.
bool DefaultImageHosts() {
    // The fixture's picture addresses name these hosts, so with other hosts they would no longer
    // match StrippedImageUrls.
    return ImageHost1 == "img.example.co.jp" && ImageHost2 == "img2.example.co.jp";
}

std::string ShiftJis(std::string_view utf8) {
    // Expected titles are compared as Shift_JIS bytes, the form ExtractHeadlines reads and
    // returns.
    return IconvConvert("UTF-8", "SHIFT_JIS", utf8).value();
}

TEST(ExtractHeadlines, TakesTheFirstSevenHeadlinesOfTheSamplePage) {
    if (!DefaultImageHosts())
        GTEST_SKIP() << "the sample page names the default image hosts";
    const std::string base = "http://news.example.co.jp/20231212/";
    const Rows expected = {
        {ShiftJis("衆院予算委で補正予算案を可決"), base + "pol/a001.html"},
        {ShiftJis("日経平均、終値は３万２千円台"), base + "eco/a002.html"},
        {ShiftJis("欧州で記録的な寒波、交通に乱れ"), base + "int/a003.html"},
        {ShiftJis("新幹線、雪の影響で最大４０分遅れ"), base + "soc/a004.html"},
        {ShiftJis("プロ野球、来季の日程を発表"),
         "http://sports.example.co.jp/20231212/bb/a005.html"},
        {ShiftJis("小惑星探査機、地球へ帰還の途に"), base + "sci/a006.html"},
        {ShiftJis("紅白歌合戦の曲順が決定"), "http://ent.example.co.jp/20231212/a007.html"},
    };
    EXPECT_EQ(RowsOf(ExtractHeadlines(EucToSjis(ReadSamplePage()))), expected);
}

// An empty title or link always passes, since finding an empty string returns 0; the page size in
// the message identifies the failing prefix.
void ExpectRowsArePiecesOf(const std::string& page) {
    for (const HeadlineRow& row : ExtractHeadlines(page)) {
        ASSERT_NE(page.find(row.Title), std::string::npos) << page.size();
        ASSERT_NE(page.find(row.Link), std::string::npos) << page.size();
    }
}

TEST(ExtractHeadlines, TakesRowsFromEveryTruncatedSamplePage) {
    const std::string euc = ReadSamplePage();
    const std::string sjis = EucToSjis(euc);
    // Cutting the EUC-JP text before conversion and the Shift_JIS text after it yields ends inside
    // a marker, a tag and a double-byte character.
    for (std::size_t length = 0; length <= euc.size(); ++length)
        ExpectRowsArePiecesOf(EucToSjis(euc.substr(0, length)));
    for (std::size_t length = 0; length <= sjis.size(); ++length)
        ExpectRowsArePiecesOf(sjis.substr(0, length));
}

} // namespace
