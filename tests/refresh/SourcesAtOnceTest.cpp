// Several sources refreshed at once, each on a thread of its own, over fake fetches: whatever one
// source's refresh raises is that source's failure, and the others go on.

#include "SourcesAtOnce.h"

#include "SourceFetch.h"
#include "SourceRefresh.h"
#include "TestApplication.h"

#include <QTemporaryDir>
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
                            "http://b.example/m: There was not enough memory to read it",
                            "http://c.example/x: Its refresh failed: a library's own failure",
                            "http://d.example/i: Its refresh failed",
                        }));
    ASSERT_TRUE(sources[0]->Items());
    EXPECT_EQ((*sources[0]->Items())[0].Title, "A");
}

} // namespace
