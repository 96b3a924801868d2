// Several sources refreshed at once, each on a thread of its own, over fake fetches: whatever one
// source's refresh raises is that source's failure, and the others go on.

#include "SourcesAtOnce.h"

#include "SourceFetch.h"
#include "SourceRefresh.h"
#include "TestApplication.h"
#include "Turns.h"

#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

const auto* const Application =
    testing::AddGlobalTestEnvironment(new TestApplication(TestApplication::Kind::Core));

const std::string Feed = "<rss><channel><item><title>A</title><link>http://a.example/a</link>"
                         "</item></channel></rss>";

// Each address answers, or raises, as its last character says.
class ByAddressFetch final : public SourceFetch {
public:
    FetchAnswer Get(const std::string& url, const std::vector<std::string>& /*conditionalLines*/,
                    bool /*publicOnly*/) override {
        switch (url.back()) {
        case 'm':
            throw std::bad_alloc();
        case 'x':
            throw std::runtime_error("a library's own failure");
        case 'i':
            throw 42;
        default:
            return {200, "HTTP/1.1 200 OK\r\n\r\n", Feed, "", true};
        }
    }
};

TEST(RefreshAtOnce, WhateverASourceRaisesIsThatSourcesFailure) {
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    std::vector<std::unique_ptr<SourceRefresh>> sources;
    for (const char* source : {"http://a.example/feed", "http://b.example/m", "http://c.example/x",
                               "http://d.example/i"})
        sources.push_back(std::make_unique<SourceRefresh>(source));
    const std::vector<std::string> failures = RefreshAtOnce(
        sources, std::chrono::seconds(30), [] { return std::make_unique<ByAddressFetch>(); });
    EXPECT_EQ(failures, (std::vector<std::string>{
                            "",
                            "There was not enough memory to read it",
                            "Its refresh failed: a library's own failure",
                            "Its refresh failed",
                        }));
    ASSERT_TRUE(sources[0]->Items());
    EXPECT_EQ((*sources[0]->Items())[0].Title, "A");
}

// Holds a host's turn as the component's fetch does, a while, and notes how many hold one at once.
class CountingFetch final : public SourceFetch {
public:
    explicit CountingFetch(std::atomic<int>& holding, std::atomic<int>& most)
        : Holding(holding), Most(most) {}
    FetchAnswer Get(const std::string& url, const std::vector<std::string>& /*conditionalLines*/,
                    bool /*publicOnly*/) override {
        const HostTurn turn(url, Deadline);
        const int now = ++Holding;
        Most = std::max(Most.load(), now);
        QThread::msleep(30);
        --Holding;
        return {200, "HTTP/1.1 200 OK\r\n\r\n", Feed, "", true};
    }

private:
    std::atomic<int>& Holding;
    std::atomic<int>& Most;
    const HttpDeadline Deadline{std::chrono::seconds(30)};
};

TEST(RefreshAtOnce, SourcesOfOneHostTakeTwoConnectionsAtMost) {
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    std::vector<std::unique_ptr<SourceRefresh>> sources;
    for (int n = 0; n < 8; ++n)
        sources.push_back(
            std::make_unique<SourceRefresh>("http://one.example/" + std::to_string(n)));
    std::atomic<int> holding = 0, most = 0;
    const std::vector<std::string> failures = RefreshAtOnce(sources, std::chrono::seconds(30), [&] {
        return std::make_unique<CountingFetch>(holding, most);
    });
    EXPECT_EQ(failures, std::vector<std::string>(sources.size()));
    EXPECT_LE(most, 2); // fewer only when the threads happen not to overlap
}

} // namespace
