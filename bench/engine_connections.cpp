// The TCP connections a loopback server sees for 16 sources of one host over three refreshes on
// one engine (each answer 200 with max-age 0, the connection kept), and how long each refresh
// takes. Run: build/bench/engine_connections [SOURCES] [REFRESHES]

#include "HttpEngine.h"
#include "KeepAliveServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

// One refresh: every source's Get at once; the number of them that failed.
int Refresh(HttpEngine& engine, const KeepAliveServer& server, int sources) {
    std::vector<std::unique_ptr<HttpGet>> gets;
    QEventLoop loop;
    int left = sources;
    for (int source = 0; source < sources; ++source) {
        HttpRequest request;
        request.Url = server.Url("/feed/" + std::to_string(source) + ".xml");
        request.Deadline = steady_clock::now() + seconds(30);
        gets.push_back(engine.Get(std::move(request)));
        QObject::connect(gets.back().get(), &HttpGet::finished, &loop, [&] {
            if (--left == 0)
                loop.quit();
        });
    }
    loop.exec();
    int failed = 0;
    for (const auto& get : gets)
        failed += get->TakeOutcome().Failure ? 1 : 0;
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int sources = argc > 1 ? std::atoi(argv[1]) : 16;
    const int refreshes = argc > 2 ? std::atoi(argv[2]) : 3;
    const KeepAliveServer server(std::string(20 * 1024, 'f'));
    HttpEngine engine;
    for (int refresh = 1; refresh <= refreshes; ++refresh) {
        const auto start = steady_clock::now();
        const int failed = Refresh(engine, server, sources);
        std::printf("refresh %d: %d sources, %d failed, %.1f ms\n", refresh, sources, failed,
                    duration<double, std::milli>(steady_clock::now() - start).count());
    }
    std::printf("TCP connections the server saw: %d for %d requests (at most %ld per host)\n",
                server.Connections(), server.Requests(), HttpEngine::ConnectionsPerHost);
    return server.Connections() <= HttpEngine::ConnectionsPerHost ? 0 : 1;
}
