// How long a refresh of three sources takes when one of them answers after 2 s and the other two
// after 200 ms (loopback servers that wait before they answer), and how many threads the process
// has at most while it runs against before. Goals: about 2 s, not the sum; no more threads than
// the reading pool's (the cores) beyond an idle program's.

#include "HttpEngine.h"
#include "LoopbackServer.h"
#include "RunToEnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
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

// The loopback servers' threads count too: only the difference to before is the refresh's.
qsizetype Threads() {
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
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
    HttpEngine engine;
    qsizetype most = 0;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] { most = std::max(most, Threads()); });
    counter.start(5);
    for (int round = 1; round <= 3; ++round) {
        const qsizetype before = Threads();
        most = before;
        const Steady::time_point start = Steady::now();
        const std::vector<SourceHealth> healths = RunToEnd(sources, engine);
        const auto failed = std::ranges::count_if(healths, [](const SourceHealth& health) {
            return health.What == SourceHealth::State::Failing;
        });
        std::printf("round %d: %.2f s (%lld failed), threads %lld before, at most %lld during\n",
                    round, Seconds(Steady::now() - start), static_cast<long long>(failed),
                    static_cast<long long>(before), static_cast<long long>(most));
    }
    return 0;
}
