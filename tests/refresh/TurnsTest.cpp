// The bounds of several sources at once: connections per host, and a large answer's place given
// back once it is read.

#include "Turns.h"

#include "AnswerPlaces.h"
#include "Exception.h"
#include "FailureMessage.h"
#include "HttpWait.h"
#include "SourceFetch.h"
#include "SourceRefresh.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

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

// Every place is taken: `Taken` are the test's, and each answer takes one more for its body. Notes
// whether a place was free again when the page's feed was asked.
class PlaceTakingFetch final : public SourceFetch {
public:
    FetchAnswer Get(const std::string& url, const std::vector<std::string>& /*conditionalLines*/,
                    bool /*publicOnly*/) override {
        const bool feed = url.ends_with("/feed.xml");
        if (feed)
            FreeWhenTheFeedWasAsked = AnswerPlaces::Program().AnyFree();
        while (std::shared_ptr<void> place = AnswerPlaces::Program().TryTake())
            Taken.push_back(std::move(place));
        std::shared_ptr<void> place;
        if (!feed && !Taken.empty()) {
            place = std::move(Taken.back());
            Taken.pop_back();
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

    std::vector<std::shared_ptr<void>> Taken;
    bool FreeWhenTheFeedWasAsked = false;
};

TEST(AnswerPlaces, APagesPlaceIsFreeOnceItIsReadBeforeTheFeedItNamesIsAsked) {
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    SourceRefresh source("http://places.example/");
    PlaceTakingFetch fetch;
    ASSERT_TRUE(source.Refresh(fetch));
    EXPECT_TRUE(fetch.FreeWhenTheFeedWasAsked);
}

} // namespace
