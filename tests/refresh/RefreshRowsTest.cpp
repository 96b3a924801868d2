// What a refresh publishes from its answers, without a network or a form: the status rule, the
// compiled-in page's marker cut and the reading of a source the user set.

#include "RefreshRows.h"

#include "Exception.h"
#include "FeedTestSupport.h"
#include "HeadlineParser.h"
#include "KanjiConversion.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

const std::string Source = "http://news.example.jp/top";

const std::string Feed =
    ToShiftJis("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><rss><channel>"
               "<item><title>株価が反発</title><link>/a/1</link></item></channel></rss>");

const std::string PageNamingFeed =
    "<html><head><link rel=alternate type=application/rss+xml href=feed.xml></head></html>";

std::string FirstTitle(const std::optional<HeadlineRows>& rows) {
    return rows ? rows->front().Title : "(none)";
}

std::vector<std::string> Captions(const HeadlineRows& rows) {
    std::vector<std::string> captions;
    for (const HeadlineRow& row : rows)
        captions.insert(captions.end(), {row.Title, row.Link});
    return captions;
}

struct PageCase {
    const char* name;
    int status;
    std::string body;
    std::string firstTitle; // "(none)": nothing is published
};

TEST(PageRowsToPublish, AnswersBelow400ArePublishedAndTheOthersKeepTheRows) {
    const std::string sampleFirst = ToShiftJis("衆院予算委で補正予算案を可決");
    const PageCase cases[] = {
        {"the sample page", 200, ReadSamplePage(), sampleFirst},
        {"the last status that publishes", 399, ReadSamplePage(), sampleFirst},
        {"a page without the block empties the rows", 200, "<html>no headlines</html>", ""},
        {"an empty body empties the rows", 200, "", ""},
        {"the first failure status", 400, ReadSamplePage(), "(none)"},
        {"not found", 404, ReadSamplePage(), "(none)"},
        {"server error", 503, "<html>busy</html>", "(none)"},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<HeadlineRows> rows = PageRowsToPublish(c.status, c.body);
        EXPECT_EQ(FirstTitle(rows), c.firstTitle);
        if (rows) {
            EXPECT_EQ(Captions(*rows), Captions(ExtractHeadlines(EucToSjis(c.body))));
        }
    }
}

struct SourceCase {
    const char* name;
    int status;
    std::string body;
    std::string firstTitle; // "(none)": no rows
    std::string feedUrl;
};

TEST(SourceRowsToPublish, FeedsPagesAndFailureStatuses) {
    const SourceCase cases[] = {
        {"a feed", 200, Feed, "株価が反発", ""},
        {"a page naming its feed", 200, PageNamingFeed, "(none)",
         "http://news.example.jp/feed.xml"},
        {"a page without a feed", 200, ReadSamplePage(), ToShiftJis("衆院予算委で補正予算案を可決"),
         ""},
        {"a feed with a failure status", 404, Feed, "(none)", ""},
        {"an error page naming a feed is not followed", 500, PageNamingFeed, "(none)", ""},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceAnswerRows answer = SourceRowsToPublish(c.status, c.body, Source);
        EXPECT_EQ(FirstTitle(answer.Rows), c.firstTitle);
        EXPECT_EQ(answer.FeedUrl, c.feedUrl);
    }
}

TEST(SourceRowsToPublish, AFeedsAnswerCarriesTheDatesOfItsItems) {
    const std::string dated = "<rss><channel><item><title>a</title>"
                              "<pubDate>Sat, 12 Dec 2026 08:00:00 +0900</pubDate></item>"
                              "<item><title>b</title></item></channel></rss>";
    const std::vector<ItemTime> dates = {std::chrono::sys_days(std::chrono::December / 11 / 2026) +
                                             std::chrono::hours(23),
                                         std::nullopt};
    EXPECT_EQ(SourceRowsToPublish(200, dated, Source).Dates, dates);
    EXPECT_EQ(NamedFeedRowsToPublish(200, dated, Source, Source).Dates, dates);
    EXPECT_TRUE(SourceRowsToPublish(200, ReadSamplePage(), Source).Dates.empty());
}

std::string RaisedMessage(const std::function<void()>& call) {
    try {
        call();
    } catch (const Exception& error) {
        return error.Message;
    }
    return "(nothing raised)";
}

TEST(SourceRowsToPublish, AnswerThatCannotBeReadOrGivesNoRowsRaisesWhatItIs) {
    const struct {
        std::string body;
        const char* messageStart;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<rss>\n<channel></item>",
         "The feed is not well-formed XML (line 3, "},
        {"<?xml version=\"1.0\"?><svg/>", "The answer is XML of another kind"},
        {"", "The answer is empty"},
        {std::string("\x1F\x8B\x08\x00\xFF\x00", 6), "The answer is gzip-compressed data"},
        {"<html><link rel=alternate type=application/rss+xml href='file:///etc/passwd'></html>",
         "The page names its feed as \"file:///etc/passwd\", which is no http or https address"},
        {"<link rel=alternate type=application/atom+xml href='javascript:a\nb'>",
         "The page names its feed as \"javascript:a\\nb\", which is no http"},
        {"<html><body>Just a page</body></html>",
         "The answer is neither an RSS or Atom feed nor a page that names one or holds the "
         "headline block"},
        {"<!---midashi--><!---/midashi-->", "The answer is neither"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messageStart);
        const std::string message =
            RaisedMessage([&] { SourceRowsToPublish(200, c.body, Source); });
        EXPECT_EQ(message.rfind(c.messageStart, 0), 0u) << message;
    }
}

TEST(NamedFeedRowsToPublish, OnlyAFeedGivesRows) {
    const std::string feedUrl = "http://news.example.jp/feed.xml";
    EXPECT_EQ(FirstTitle(NamedFeedRowsToPublish(200, Feed, feedUrl, Source).Rows), "株価が反発");
    EXPECT_EQ(FirstTitle(NamedFeedRowsToPublish(404, Feed, feedUrl, Source).Rows), "(none)");
    const std::string notAFeed =
        feedUrl + ", which " + Source + " names as its feed, is no RSS or Atom feed";
    EXPECT_EQ(RaisedMessage([&] { NamedFeedRowsToPublish(200, PageNamingFeed, feedUrl, Source); }),
              notAFeed);
    EXPECT_EQ(
        RaisedMessage([&] { NamedFeedRowsToPublish(200, ReadSamplePage(), feedUrl, Source); }),
        notAFeed);
    EXPECT_EQ(RaisedMessage([&] {
                  NamedFeedRowsToPublish(200, "<?xml version=\"1.0\"?><rss>", feedUrl, Source);
              }).rfind("The feed is not well-formed XML", 0),
              0u);
}

} // namespace
