#include "SourceHealth.h"

#include <gtest/gtest.h>

namespace {

using State = SourceHealth::State;

TEST(SourceNames, AreHostsUnlessTwoSourcesShareOne) {
    EXPECT_EQ(
        SourceNames({"https://news.example.jp/rss", "http://blog.example.com:8080/feed",
                     "http://127.0.0.1/one", "http://127.0.0.1/two", "no address"}),
        (std::vector<std::string>{"news.example.jp", "blog.example.com", "http://127.0.0.1/one",
                                  "http://127.0.0.1/two", "no address"}));
}

TEST(HealthChangeLine, OneLineForEachChangeOfStateAndNoneOtherwise) {
    const SourceHealth unknown, answering{State::Answering, ""};
    const SourceHealth notFound{State::Failing, "404 Not Found"};
    const SourceHealth timedOut{State::Failing, "Timed out after 30 s"};
    const SourceHealth waiting{State::Waiting, "asked to wait"};
    struct Case {
        SourceHealth before, now;
        std::optional<std::string> line;
    };
    const Case cases[] = {
        {unknown, answering, std::nullopt},
        {answering, answering, std::nullopt},
        {notFound, notFound, std::nullopt},
        {waiting, waiting, std::nullopt},
        {unknown, notFound, "host: failing: 404 Not Found"},
        {answering, notFound, "host: failing: 404 Not Found"},
        {notFound, timedOut, "host: failing: Timed out after 30 s"},
        {answering, waiting, "host: backing off: asked to wait"},
        {notFound, answering, "host: answering again"},
        {waiting, answering, "host: answering again"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HealthChangeLine("host", c.before, c.now), c.line)
            << c.before.Why << " -> " << c.now.Why;
}

} // namespace
