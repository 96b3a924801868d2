// How long a refresh of three sources takes when one of them answers after 2 s and the other two
// after 200 ms (loopback servers that wait before they answer), fetched at once as the program
// does and, for comparison, one after the other. Goal: about 2 s at once, not the sum.

#include "LoopbackServer.h"
#include "SourceRefresh.h"
#include "SourcesAtOnce.h"
#include "TNMHTTP.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

LoopbackServer::Script FeedAfter(std::chrono::milliseconds delay) {
    return [delay](LoopbackServer::Connection& connection) {
        connection.Idle(delay);
        connection.Send(HttpAnswer("200 OK", "Cache-Control: no-cache\r\n",
                                   "<rss><channel><item><title>t</title><link>http://x/1</link>"
                                   "<pubDate>Sat, 12 Dec 2026 10:00:00 GMT</pubDate></item>"
                                   "</channel></rss>"));
    };
}

double Seconds(Steady::duration span) {
    return std::chrono::duration<double>(span).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    const LoopbackServer slow(FeedAfter(2000ms));
    const LoopbackServer first(FeedAfter(200ms));
    const LoopbackServer second(FeedAfter(200ms));
    std::vector<std::unique_ptr<SourceRefresh>> sources;
    for (const LoopbackServer* server : {&first, &slow, &second})
        sources.push_back(std::make_unique<SourceRefresh>(server->Url("/feed")));
    TNMHTTP http;
    constexpr int Rounds = 3;
    for (int round = 0; round < Rounds; ++round) {
        const Steady::time_point start = Steady::now();
        const std::vector<std::string> failures =
            RefreshAtOnce(sources, http, std::nullopt)->Failures();
        const double atOnce = Seconds(Steady::now() - start);
        const Steady::time_point sequentialStart = Steady::now();
        for (const std::unique_ptr<SourceRefresh>& source : sources)
            source->Refresh(http);
        const double inTurn = Seconds(Steady::now() - sequentialStart);
        std::printf("round %d: at once %.2f s (%zu failed), one after the other %.2f s\n",
                    round + 1, atOnce, failures.size(), inTurn);
    }
    return 0;
}
