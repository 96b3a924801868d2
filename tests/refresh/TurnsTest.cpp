// The bounds of several sources at once: connections per host and the answers that wait whole in
// memory.

#include "Turns.h"

#include "Exception.h"
#include "FailureMessage.h"
#include "HttpWait.h"
#include "SourceFetch.h"
#include "SourceRefresh.h"

#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr std::size_t Megabyte = 1u << 20;

TEST(HostTurn, AHostAndPortHasTwoTurnsAndAnotherPortTurnsOfItsOwn) {
    const HttpDeadline patient(30s);
    const HostTurn first("http://turns.example/a", patient);
    const HostTurn second("https://turns.example:80/b",
                          patient); // the port decides, not the scheme
    for (const char* other :
         {"http://turns.example:8080/", "https://turns.example/", "http://other.turns.example/"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(FailureMessage([&] { const HostTurn turn(other, HttpDeadline(100ms)); }),
                  std::nullopt);
    }
    EXPECT_EQ(FailureMessage(
                  [] { const HostTurn third("http://turns.example:80/c", HttpDeadline(100ms)); }),
              "Timed out after 100 ms");
}

TEST(AnswerPlace, AnswersOverAMegabyteTakeOneOfTwoPlacesBeyondTheReadings) {
    const int places = std::max(1, QThread::idealThreadCount()) + 2;
    std::vector<std::unique_ptr<AnswerPlace>> taken;
    for (int n = 0; n < places; ++n) {
        taken.push_back(std::make_unique<AnswerPlace>());
        ASSERT_TRUE(taken.back()->MayGrowTo(Megabyte + 1)) << "place " << n;
    }
    AnswerPlace waiting;
    EXPECT_TRUE(waiting.MayGrowTo(Megabyte)) << "an answer of a megabyte needs no place";
    EXPECT_FALSE(waiting.MayGrowTo(Megabyte + 1));
    EXPECT_TRUE(taken.front()->MayGrowTo(8 * Megabyte)) << "a place holds up to the cap";
    taken.erase(taken.begin());
    EXPECT_TRUE(waiting.MayGrowTo(Megabyte + 1)) << "a place freed is free for the next";
    AnswerPlace next;
    EXPECT_FALSE(next.MayGrowTo(Megabyte + 1));
}

// Every place is taken: `Taken` are the test's, and each answer takes one more for its body. Notes
// whether a place was free again when the page's feed was asked.
class PlaceTakingFetch final : public SourceFetch {
public:
    FetchAnswer Get(const std::string& url, const std::vector<std::string>& /*conditionalLines*/,
                    bool /*publicOnly*/) override {
        auto place = std::make_shared<AnswerPlace>();
        const bool feed = url.ends_with("/feed.xml");
        if (feed)
            FreeWhenTheFeedWasAsked = place->MayGrowTo(2 * Megabyte);
        while (Taken.size() + 1 < static_cast<std::size_t>(Places)) {
            Taken.push_back(std::make_unique<AnswerPlace>());
            EXPECT_TRUE(Taken.back()->MayGrowTo(2 * Megabyte));
        }
        if (!feed) {
            EXPECT_TRUE(place->MayGrowTo(2 * Megabyte));
        }
        return {200,
                "HTTP/1.1 200 OK\r\n\r\n",
                feed ? "<rss><channel><item><title>A</title><link>http://a.example/a</link>"
                       "</item></channel></rss>"
                     : "<html><head><link rel=alternate type=application/rss+xml href=feed.xml>"
                       "</head></html>",
                "",
                false,
                std::move(place)};
    }

    const int Places = std::max(1, QThread::idealThreadCount()) + 2;
    std::vector<std::unique_ptr<AnswerPlace>> Taken;
    bool FreeWhenTheFeedWasAsked = false;
};

TEST(AnswerPlace, APagesPlaceIsFreeOnceItIsReadBeforeTheFeedItNamesIsAsked) {
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    SourceRefresh source("http://places.example/");
    PlaceTakingFetch fetch;
    ASSERT_TRUE(source.Refresh(fetch));
    EXPECT_TRUE(fetch.FreeWhenTheFeedWasAsked);
}

} // namespace
