// The refresh of one source the user set, tick by tick, over a fake fetch and a clock of the
// test's own: which addresses it asks, with which conditional lines, and what it publishes.

#include "SourceRefresh.h"

#include "Exception.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string Source = "http://news.example.jp/top";
const std::string Feed = "http://news.example.jp/feed.xml";
const std::string MovedSource = "http://new.example.jp/top";

std::string RssWith(const std::string& title) {
    return "<?xml version=\"1.0\"?><rss><channel><item><title>" + title +
           "</title><link>http://news.example.jp/" + title + "</link></item></channel></rss>";
}

const std::string PageNamingFeed =
    "<html><head><link rel=alternate type=application/rss+xml href=feed.xml></head></html>";

FetchAnswer Answer(int status, std::string headLines = "", std::string body = "") {
    return {status, "HTTP/1.1 " + std::to_string(status) + " X\r\n" + headLines + "\r\n",
            std::move(body), "", true};
}

// A feed whose one item is titled `title`, with the validator "v-<title>", fresh for a minute.
FetchAnswer FeedAnswer(const std::string& title) {
    return Answer(200, "ETag: \"v-" + title + "\"\r\nCache-Control: max-age=60\r\n",
                  RssWith(title));
}

FetchAnswer Moved(FetchAnswer answer, std::string to) {
    answer.MovedTo = std::move(to);
    return answer;
}

// Answers from the step's table; an address missing from it does not answer at all.
class FakeFetch final : public SourceFetch {
public:
    std::map<std::string, FetchAnswer> Answers;
    std::vector<std::string> Asked; // "<url>" and its conditional lines, one string each

    FetchAnswer Get(const std::string& url, const std::vector<std::string>& conditionalLines,
                    bool /*publicOnly*/) override {
        std::string asked = url;
        for (const std::string& line : conditionalLines)
            asked += " | " + line;
        Asked.push_back(asked);
        const auto answer = Answers.find(url);
        if (answer == Answers.end())
            throw ESockError("Connection refused");
        return answer->second;
    }
};

// The first row of a start under a wait begins so, and goes on with the time the wait ends.
const std::string WaitingRow = "The server of " + Source + " asks not to be asked again before ";

struct Step {
    int atSecond;
    std::map<std::string, FetchAnswer> answers;
    std::vector<std::string> asked;
    std::string published;   // the first row's title; "(none)" keeps the rows
    std::string raises = ""; // the start of the message of a refresh that raises
    bool restart = false;    // a new start, from what the cache file holds
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

std::string Published(const std::optional<HeadlineRows>& rows) {
    return rows ? rows->front().Title : "(none)";
}

class SourceRefreshFlow : public testing::Test {
protected:
    // Each case starts with no cache file.
    void Run(const Case& c) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir cacheHome;
        qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
        const TimePoint start = SourceRefresh::SystemNow();
        TimePoint now = start;
        std::unique_ptr<SourceRefresh> refresh;
        for (const Step& step : c.steps) {
            SCOPED_TRACE("at second " + std::to_string(step.atSecond));
            now = start + std::chrono::seconds(step.atSecond);
            if (!refresh || step.restart)
                refresh = std::make_unique<SourceRefresh>(Source, [&now] { return now; });
            FakeFetch fetch;
            fetch.Answers = step.answers;
            std::string published = "(none)", raised;
            try {
                published = Published(refresh->Refresh(fetch));
            } catch (const Exception& error) {
                raised = error.Message;
            }
            EXPECT_EQ(fetch.Asked, step.asked);
            if (step.published == WaitingRow)
                EXPECT_EQ(published.rfind(WaitingRow, 0), 0u) << published;
            else
                EXPECT_EQ(published, step.published);
            EXPECT_EQ(raised.substr(0, step.raises.size()), step.raises);
            EXPECT_EQ(raised.empty(), step.raises.empty()) << raised;
        }
    }
};

TEST_F(SourceRefreshFlow, AsksOnlyWhenAllowedAndConditionallyOnceItHasRows) {
    const std::string ifA = Source + " | If-None-Match: \"v-A\"";
    const Case cases[] = {
        {"a fresh answer is not asked again until it is stale; a 304 keeps the rows fresh again",
         {{0, {{Source, FeedAnswer("A")}}, {Source}, "A"},
          {30, {{Source, FeedAnswer("B")}}, {}, "(none)"},
          {90, {{Source, Answer(304, "Cache-Control: max-age=60\r\n")}}, {ifA}, "(none)"},
          {120, {{Source, FeedAnswer("B")}}, {}, "(none)"},
          {151, {{Source, FeedAnswer("B")}}, {ifA}, "B"}}},
        {"a changed answer replaces the rows and its validator",
         {{0, {{Source, FeedAnswer("A")}}, {Source}, "A"},
          {90, {{Source, FeedAnswer("B")}}, {ifA}, "B"},
          {180, {{Source, Answer(304)}}, {Source + " | If-None-Match: \"v-B\""}, "(none)"}}},
        {"a start on a 304 shows the cached rows",
         {{0, {{Source, FeedAnswer("A")}}, {Source}, "A"},
          {90, {{Source, Answer(304)}}, {ifA}, "A", "", true}}},
        {"a start while the answer is fresh asks nothing and shows the cached rows",
         {{0, {{Source, FeedAnswer("A")}}, {Source}, "A"}, {30, {}, {}, "A", "", true}}},
        {"a 429 holds every request until its Retry-After has passed",
         {{0, {{Source, FeedAnswer("A")}}, {Source}, "A"},
          {90, {{Source, Answer(429, "Retry-After: 120\r\n")}}, {ifA}, "(none)"},
          {150, {{Source, FeedAnswer("B")}}, {}, "(none)"},
          {211, {{Source, FeedAnswer("B")}}, {ifA}, "B"}}},
        {"a 503 at a start without rows shows a row saying when the server allows the next request",
         {{0, {{Source, Answer(503, "Retry-After: 120\r\n")}}, {Source}, WaitingRow},
          {60, {}, {}, WaitingRow, "", true}}},
        {"a failure status keeps the rows, drops the validators and asks again on the next tick",
         {{0, {{Source, FeedAnswer("A")}}, {Source}, "A"},
          {90, {{Source, Answer(400)}}, {ifA}, "(none)"},
          {100, {{Source, FeedAnswer("B")}}, {Source}, "B"}}},
        {"an answer without items rules nothing: no freshness, no validators",
         {{0,
           {{Source, Answer(200, "ETag: \"x\"\r\nCache-Control: max-age=86400\r\n",
                            "<rss><channel></channel></rss>")}},
           {Source},
           ""},
          {60, {{Source, FeedAnswer("A")}}, {Source}, "A"}}},
        {"a source that does not answer raises and is asked again on the next tick",
         {{0, {}, {Source}, "(none)", "Connection refused"},
          {10, {{Source, FeedAnswer("A")}}, {Source}, "A"}}},
    };
    for (const Case& c : cases)
        Run(c);
}

TEST_F(SourceRefreshFlow, RemembersMovesAndNamedFeedsUntilTheyFail) {
    const Case cases[] = {
        {"a permanent move is asked from then on, across a restart",
         {{0, {{Source, Moved(FeedAnswer("A"), MovedSource)}}, {Source}, "A"},
          {90, {{MovedSource, Answer(304)}}, {MovedSource + " | If-None-Match: \"v-A\""}, "(none)"},
          {180,
           {{MovedSource, FeedAnswer("B")}},
           {MovedSource + " | If-None-Match: \"v-A\""},
           "B",
           "",
           true}}},
        {"where the source moved failing sends the next refresh to the source again",
         {{0, {{Source, Moved(FeedAnswer("A"), MovedSource)}}, {Source}, "A"},
          {90, {{MovedSource, Answer(404)}}, {MovedSource + " | If-None-Match: \"v-A\""}, "(none)"},
          {100, {{Source, FeedAnswer("B")}}, {Source}, "B"}}},
        {"where the source moved not answering, or answering with no feed, is forgotten too",
         {{0, {{Source, Moved(FeedAnswer("A"), MovedSource)}}, {Source}, "A"},
          {90, {}, {MovedSource + " | If-None-Match: \"v-A\""}, "(none)", "Connection refused"},
          {100, {{Source, Moved(FeedAnswer("B"), MovedSource)}}, {Source}, "B"},
          {200,
           {{MovedSource, Answer(200, "", "<html>parked domain</html>")}},
           {MovedSource + " | If-None-Match: \"v-B\""},
           "(none)",
           "The answer is neither an "},
          {210, {{Source, FeedAnswer("C")}}, {Source}, "C"}}},
        {"a page naming a feed: the feed is asked directly, and the page again after an hour",
         {{0,
           {{Source, Answer(200, "", PageNamingFeed)}, {Feed, FeedAnswer("A")}},
           {Source, Feed},
           "A"},
          {90, {{Feed, FeedAnswer("B")}}, {Feed + " | If-None-Match: \"v-A\""}, "B"},
          {3700,
           {{Source, Answer(200, "", PageNamingFeed)}, {Feed, Answer(304)}},
           {Source, Feed + " | If-None-Match: \"v-B\""},
           "(none)"}}},
        {"a remembered feed that is gone sends the next refresh to the page again",
         {{0,
           {{Source, Answer(200, "", PageNamingFeed)}, {Feed, FeedAnswer("A")}},
           {Source, Feed},
           "A"},
          {90, {{Feed, Answer(410)}}, {Feed + " | If-None-Match: \"v-A\""}, "(none)"},
          {100,
           {{Source, Answer(200, "", PageNamingFeed)}, {Feed, FeedAnswer("B")}},
           {Source, Feed},
           "B"}}},
        {"a remembered feed that is no feed now raises and sends the next refresh to the page",
         {{0,
           {{Source, Answer(200, "", PageNamingFeed)}, {Feed, FeedAnswer("A")}},
           {Source, Feed},
           "A"},
          {90,
           {{Feed, Answer(200, "", "<html>moved on</html>")}},
           {Feed + " | If-None-Match: \"v-A\""},
           "(none)",
           Feed + ", which " + Source},
          {100, {{Source, FeedAnswer("B")}}, {Source}, "B"}}},
    };
    for (const Case& c : cases)
        Run(c);
}

} // namespace
