// Several sources refreshed at once, each on a thread of its own, over fake fetches: whatever one
// source's refresh raises is that source's failure, and the others go on; a start stops waiting
// for a source still silent after the others.

#include "SourcesAtOnce.h"

#include "Exception.h"
#include "SourceFetch.h"
#include "SourceRefresh.h"
#include "TestApplication.h"
#include "Turns.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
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
    const std::vector<std::string> failures =
        RefreshAtOnce(sources, std::chrono::seconds(30), std::nullopt, [] {
            return std::make_unique<ByAddressFetch>();
        })->Failures();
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
    const std::vector<std::string> failures =
        RefreshAtOnce(sources, std::chrono::seconds(30), std::nullopt, [&] {
            return std::make_unique<CountingFetch>(holding, most);
        })->Failures();
    EXPECT_EQ(failures, std::vector<std::string>(sources.size()));
    EXPECT_LE(most, 2); // fewer only when the threads happen not to overlap
}

// Answers every address with an item titled by its host and the round, those ending in "gone"
// with a 404. Holds the addresses ending in "held" until the test releases them, or until their
// thread is asked to stop, when it raises EAbort as the component's wait does.
class HeldFetch final : public SourceFetch {
public:
    HeldFetch(const std::atomic<bool>& released, std::string round)
        : Released(released), Round(std::move(round)) {}
    FetchAnswer Get(const std::string& url, const std::vector<std::string>& /*conditionalLines*/,
                    bool /*publicOnly*/) override {
        while (url.ends_with("held") && !Released) {
            if (QThread::currentThread()->isInterruptionRequested())
                throw EAbort("");
            QThread::msleep(5);
        }
        if (url.ends_with("gone"))
            return {404, "HTTP/1.1 404 Not Found\r\n\r\n", "", "", true};
        const std::string title = url.substr(7, 1) + Round;
        return {200, "HTTP/1.1 200 OK\r\n\r\n",
                "<rss><channel><item><title>" + title + "</title><link>" + url +
                    "</link></item></channel></rss>",
                "", true};
    }

private:
    const std::atomic<bool>& Released;
    const std::string Round;
};

std::string FirstTitle(const SourceRefresh& source) {
    return source.Items() ? (*source.Items())[0].Title : "(none)";
}

class LateSources : public testing::Test {
protected:
    LateSources() { qputenv("XDG_CACHE_HOME", CacheHome.path().toUtf8()); }

    void AddSources(std::initializer_list<const char*> addresses) {
        for (const char* address : addresses)
            Sources.push_back(std::make_unique<SourceRefresh>(address));
    }
    // Every source answers once, then is asked again (as the user's own refresh asks).
    void AnswerOnce() {
        const std::atomic<bool> released = true;
        RefreshAtOnce(Sources, std::chrono::seconds(30), std::nullopt,
                      [&] { return std::make_unique<HeldFetch>(released, "1"); });
        for (const std::unique_ptr<SourceRefresh>& source : Sources)
            source->RevalidateNext();
    }
    std::unique_ptr<SourceThreads> RefreshWithGrace(std::chrono::milliseconds grace) {
        return RefreshAtOnce(Sources, std::chrono::seconds(30), grace,
                             [&] { return std::make_unique<HeldFetch>(Released, "2"); });
    }

    const QTemporaryDir CacheHome;
    std::vector<std::unique_ptr<SourceRefresh>> Sources;
    std::atomic<bool> Released = false;
};

TEST_F(LateSources, ASourceSilentAfterTheOthersAnswerJoinsWhenItAnswers) {
    AddSources({"http://a.example/feed", "http://b.example/feed", "http://c.example/held"});
    AnswerOnce();
    const std::unique_ptr<SourceThreads> threads = RefreshWithGrace(std::chrono::milliseconds(50));
    ASSERT_TRUE(threads->Running());
    EXPECT_EQ(std::vector({threads->Running(0), threads->Running(1), threads->Running(2)}),
              std::vector({false, false, true}));
    // The late source still reads as it was, while its thread refreshes a copy.
    EXPECT_EQ(
        std::vector({FirstTitle(*Sources[0]), FirstTitle(*Sources[1]), FirstTitle(*Sources[2])}),
        std::vector<std::string>({"a2", "b2", "c1"}));

    QEventLoop loop;
    std::vector<std::size_t> finished;
    threads->OnFinished([&](std::size_t source) {
        finished.push_back(source);
        loop.quit();
    });
    Released = true;
    QTimer::singleShot(std::chrono::seconds(10), &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(finished, std::vector<std::size_t>{2});
    EXPECT_FALSE(threads->Running());
    EXPECT_EQ(threads->Failures(), std::vector<std::string>(3));
    EXPECT_EQ(FirstTitle(*Sources[2]), "c2");
}

TEST_F(LateSources, WithNothingToShowTheStartWaitsForEverySource) {
    AddSources({"http://a.example/gone", "http://c.example/held"});
    QTimer::singleShot(std::chrono::milliseconds(300), [this] { Released = true; });
    const std::unique_ptr<SourceThreads> threads = RefreshWithGrace(std::chrono::milliseconds(1));
    // The held source answered, in the nested wait, long after the grace had passed.
    EXPECT_FALSE(threads->Running());
    EXPECT_EQ(FirstTitle(*Sources[1]), "c2");
}

TEST_F(LateSources, EverySilentSourceIsLateAndStopsWithTheThreads) {
    AddSources({"http://a.example/feed", "http://b.example/held", "http://c.example/held"});
    AnswerOnce();
    std::unique_ptr<SourceThreads> threads = RefreshWithGrace(std::chrono::milliseconds(50));
    EXPECT_EQ(std::vector({threads->Running(0), threads->Running(1), threads->Running(2)}),
              std::vector({false, true, true}));
    threads.reset(); // as the window closes: returns once the held fetches have stopped
    EXPECT_EQ(FirstTitle(*Sources[1]), "b1");
    EXPECT_EQ(FirstTitle(*Sources[2]), "c1");
}

} // namespace
