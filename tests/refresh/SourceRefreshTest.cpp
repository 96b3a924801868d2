// The refresh of one source the user set, tick by tick, its steps answered from a table on a clock
// of the test's own: which addresses it asks, with which conditional lines, what it publishes and
// how the source fares.

#include "SourceRefresh.h"

#include "RefreshTestSupport.h"
#include "TextOf.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <variant>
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

HttpOutcome Answer(int status, std::string headLines = "", std::string body = "") {
    return {GetAnswer{status, "HTTP/1.1 " + std::to_string(status) + " X\r\n" + headLines + "\r\n",
                      std::move(body), "", true},
            std::nullopt};
}

// A feed whose one item is titled `title`, with the validator "v-<title>", fresh for a minute.
HttpOutcome FeedAnswer(const std::string& title) {
    return Answer(200, "ETag: \"v-" + title + "\"\r\nCache-Control: max-age=60\r\n",
                  RssWith(title));
}

HttpOutcome Moved(HttpOutcome answer, std::string to) {
    answer.Answer->MovedTo = std::move(to);
    return answer;
}

using AnswerTable = std::map<std::string, HttpOutcome>;

// Runs one refresh through its steps as the run does, reading on this thread: each Get answered
// from the table (an address missing from it does not answer at all). `asked` gets each request.
SourceEnd Refreshed(SourceRefresh& refresh, const AnswerTable& answers,
                    std::vector<HttpRequest>& asked, bool revalidate = false,
                    SourceRefresh::Deadline deadline = {}) {
    SourceStep step = refresh.Begin(revalidate, deadline);
    for (;;) {
        if (const HttpRequest* request = std::get_if<HttpRequest>(&step)) {
            asked.push_back(*request);
            const auto answer = answers.find(request->Url);
            step = refresh.Answered(
                answer != answers.end()
                    ? answer->second
                    : HttpOutcome{std::nullopt,
                                  HttpFailure{HttpFailureKind::Network, "Connection refused"}});
        } else if (AnswerToRead* read = std::get_if<AnswerToRead>(&step)) {
            step = refresh.Read(ReadAnswer(std::move(*read)));
        } else {
            return std::get<SourceEnd>(std::move(step));
        }
    }
}

// The first row of a start under a wait begins so, and goes on with the time the wait ends.
const std::string WaitingRow = "The server of " + Source + " asks not to be asked again before ";

struct Step {
    int atSecond;
    AnswerTable answers;
    std::vector<std::string> asked;
    std::string published;    // the first row's title; "(none)" keeps the rows
    std::string fared = "ok"; // the start of what Fared says of the source's health
    bool restart = false;     // a new start, from what the cache file holds
    bool revalidate = false;  // the user's own refresh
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
            std::vector<HttpRequest> asked;
            const SourceEnd end = Refreshed(*refresh, step.answers, asked, step.revalidate);
            EXPECT_EQ(AskedLines(asked), step.asked);
            const std::string published = Published(end.Rows);
            if (step.published == WaitingRow)
                EXPECT_EQ(published.rfind(WaitingRow, 0), 0u) << published;
            else
                EXPECT_EQ(published, step.published);
            EXPECT_EQ(Fared(end.Health).substr(0, step.fared.size()), step.fared)
                << Fared(end.Health);
            EXPECT_EQ(end.Health, refresh->Health());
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
          {90, {{Source, Answer(304)}}, {ifA}, "A", "ok", true}}},
        {"a start while the answer is fresh asks nothing and shows the cached rows",
         {{0, {{Source, FeedAnswer("A")}}, {Source}, "A"}, {30, {}, {}, "A", "ok", true}}},
        {"a 429 holds every request until its Retry-After has passed",
         {{0, {{Source, FeedAnswer("A")}}, {Source}, "A"},
          {90,
           {{Source, Answer(429, "Retry-After: 120\r\n")}},
           {ifA},
           "(none)",
           "waiting: The server"},
          {150, {{Source, FeedAnswer("B")}}, {}, "(none)", "waiting: The server"},
          {211, {{Source, FeedAnswer("B")}}, {ifA}, "B"}}},
        {"a 503 at a start without rows shows a row saying when the server allows the next request",
         {{0,
           {{Source, Answer(503, "Retry-After: 120\r\n")}},
           {Source},
           WaitingRow,
           "waiting: " + WaitingRow},
          {60, {}, {}, WaitingRow, "waiting", true}}},
        {"a failure status keeps the rows, drops the validators and asks again on the next tick",
         {{0, {{Source, FeedAnswer("A")}}, {Source}, "A"},
          {90, {{Source, Answer(400)}}, {ifA}, "(none)", "failing: 400 Bad Request"},
          {100, {{Source, FeedAnswer("B")}}, {Source}, "B"}}},
        {"an answer without items rules nothing: no freshness, no validators",
         {{0,
           {{Source, Answer(200, "ETag: \"x\"\r\nCache-Control: max-age=86400\r\n",
                            "<rss><channel></channel></rss>")}},
           {Source},
           ""},
          {60, {{Source, FeedAnswer("A")}}, {Source}, "A"}}},
        {"a source that does not answer fails and is asked again on the next tick",
         {{0, {}, {Source}, "(none)", "failing: Connection refused"},
          {10, {{Source, FeedAnswer("A")}}, {Source}, "A"}}},
        {"Refresh now asks within max-age, conditionally",
         {{0, {{Source, FeedAnswer("A")}}, {Source}, "A"},
          {30, {{Source, Answer(304)}}, {ifA}, "(none)", "ok", false, true},
          {40, {{Source, FeedAnswer("B")}}, {ifA}, "B", "ok", false, true}}},
        {"Refresh now asks nothing while the server asked to wait",
         {{0, {{Source, FeedAnswer("A")}}, {Source}, "A"},
          {90, {{Source, Answer(429, "Retry-After: 120\r\n")}}, {ifA}, "(none)", "waiting"},
          {100, {{Source, FeedAnswer("B")}}, {}, "(none)", "waiting", false, true}}},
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
           "ok",
           true}}},
        {"where the source moved failing sends the next refresh to the source again",
         {{0, {{Source, Moved(FeedAnswer("A"), MovedSource)}}, {Source}, "A"},
          {90,
           {{MovedSource, Answer(404)}},
           {MovedSource + " | If-None-Match: \"v-A\""},
           "(none)",
           "failing: 404 Not Found"},
          {100, {{Source, FeedAnswer("B")}}, {Source}, "B"}}},
        {"where the source moved not answering, or answering with no feed, is forgotten too",
         {{0, {{Source, Moved(FeedAnswer("A"), MovedSource)}}, {Source}, "A"},
          {90,
           {},
           {MovedSource + " | If-None-Match: \"v-A\""},
           "(none)",
           "failing: Connection refused"},
          {100, {{Source, Moved(FeedAnswer("B"), MovedSource)}}, {Source}, "B"},
          {200,
           {{MovedSource, Answer(200, "", "<html>parked domain</html>")}},
           {MovedSource + " | If-None-Match: \"v-B\""},
           "(none)",
           "failing: The answer is neither an "},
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
          {90,
           {{Feed, Answer(410)}},
           {Feed + " | If-None-Match: \"v-A\""},
           "(none)",
           "failing: 410 Gone"},
          {100,
           {{Source, Answer(200, "", PageNamingFeed)}, {Feed, FeedAnswer("B")}},
           {Source, Feed},
           "B"}}},
        {"a remembered feed that is no feed now fails and sends the next refresh to the page",
         {{0,
           {{Source, Answer(200, "", PageNamingFeed)}, {Feed, FeedAnswer("A")}},
           {Source, Feed},
           "A"},
          {90,
           {{Feed, Answer(200, "", "<html>moved on</html>")}},
           {Feed + " | If-None-Match: \"v-A\""},
           "(none)",
           "failing: " + Feed + ", which " + Source},
          {100, {{Source, FeedAnswer("B")}}, {Source}, "B"}}},
    };
    for (const Case& c : cases)
        Run(c);
}

// What each Get carries: the login to the source's origin only, one deadline for the page and
// the feed it names, and a feed named by a public page kept to public addresses, also when asked
// directly later.
TEST(SourceRefreshRequests, CarryTheLoginOneDeadlineAndThePublicRule) {
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    TimePoint now = SourceRefresh::SystemNow();
    SourceRefresh refresh("http://user:secret@news.example.jp/top", [&now] { return now; });
    EXPECT_EQ(refresh.Address(), Source);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::vector<HttpRequest> asked;
    Refreshed(refresh, {{Source, Answer(200, "", PageNamingFeed)}, {Feed, FeedAnswer("A")}}, asked,
              false, deadline);
    ASSERT_EQ(asked.size(), 2u);
    for (const HttpRequest& request : asked) {
        EXPECT_EQ(request.Login, (HttpLogin{"user", "secret"}));
        EXPECT_EQ(request.LoginFor, Source);
        EXPECT_EQ(request.Deadline, deadline);
        EXPECT_TRUE(request.AsSource);
    }
    EXPECT_EQ(asked[0].Url, Source);
    EXPECT_FALSE(asked[0].PublicOnly);
    EXPECT_EQ(asked[1].Url, Feed);
    EXPECT_TRUE(asked[1].PublicOnly) << "the page's first connection went to a public address";
    now += std::chrono::seconds(90);
    asked.clear();
    Refreshed(refresh, {{Feed, FeedAnswer("B")}}, asked);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Url, Feed);
    EXPECT_TRUE(asked[0].PublicOnly);
}

// Texts of ours come in UTF-8 in the user's language, and what the refresh gives keeps them so.
TEST(SourceRefreshTexts, TheWaitRowAndTheReasonsAreUtf8InTheUsersLanguage) {
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    SetTextTranslator([](const char* /*context*/, const char* text) {
        const std::string english = text;
        if (english.starts_with("The server of"))
            return std::string("%1 のサーバーは %2 まで待つよう求めています");
        if (english.find("wants a login") != std::string::npos)
            return std::string("（ログインが必要です）");
        return english;
    });
    SourceRefresh refresh(Source);
    std::vector<HttpRequest> asked;
    const SourceEnd waiting =
        Refreshed(refresh, {{Source, Answer(503, "Retry-After: 120\r\n")}}, asked);
    SourceRefresh other("http://other.example.jp/");
    const SourceEnd login = Refreshed(other, {{"http://other.example.jp/", Answer(401)}}, asked);
    SetTextTranslator(nullptr);
    ASSERT_TRUE(waiting.Rows);
    EXPECT_NE(waiting.Rows->front().Title.find("のサーバーは"), std::string::npos)
        << waiting.Rows->front().Title;
    EXPECT_NE(waiting.Health.Why.find("まで待つよう"), std::string::npos) << waiting.Health.Why;
    EXPECT_EQ(login.Health.Why, "401 Unauthorized（ログインが必要です）");
}

} // namespace
