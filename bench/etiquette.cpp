// How careful a client Marquel is with a set source: an unchanged 200 KB feed polled at the
// shipped 60 ticks an hour for two hours, on a clock of the benchmark's own (so it runs in a
// second), against a loopback server that counts what crosses the wire (HTTP heads and bodies;
// TCP/IP overhead not counted). Prints requests and bytes for the first hour (with the first full
// download) and the second (steady state), for max-age 0 and 600, next to the same feed fetched
// unconditionally as the compiled-in page is. Goals: at most 30 KB an hour with max-age 0 in
// steady state, and no more requests than max-age allows.

#include "HttpEngine.h"
#include "LoopbackServer.h"
#include "RunToEnd.h"
#include "TNMHTTP.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>

namespace {

using namespace std::chrono_literals;

constexpr int TicksPerHour = 60;
const std::string ETag = "\"5f2a-19c7e\"";

// About 200 KB of RSS with the word mix of news text, so that gzip does what it does on a feed.
std::string SampleFeed() {
    const char* const words[] = {"government", "market", "tokyo",  "election", "rain",    "stocks",
                                 "minister",   "report", "team",   "season",   "budget",  "plan",
                                 "record",     "city",   "police", "court",    "company", "new",
                                 "the",        "of",     "and",    "in",       "to",      "a",
                                 "after",      "over",   "year"};
    std::string feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>";
    unsigned seed = 17;
    const auto word = [&] {
        seed = seed * 1103515245 + 12345;
        return words[(seed >> 16) % std::size(words)];
    };
    for (int item = 0; feed.size() < 200 * 1024; ++item) {
        feed += "<item><title>";
        for (int n = 0; n < 8; ++n)
            feed += std::string(word()) + " ";
        feed += "</title><link>https://news.example.jp/articles/" + std::to_string(item * 7919) +
                ".html</link><description>";
        for (int n = 0; n < 60; ++n)
            feed += std::string(word()) + " ";
        feed += "</description></item>";
    }
    return feed + "</channel></rss>";
}

struct Wire {
    std::atomic<long> Requests{0};
    std::atomic<long> Bytes{0};
};

// A feed server as good ones are: validators, max-age, gzip when asked, 304 when unchanged.
LoopbackServer::Script FeedServer(const std::string& feed, int maxAge, Wire& wire) {
    const std::string gzipped = Gzipped(feed);
    return [=, &wire](LoopbackServer::Connection& connection) {
        const std::string& request = connection.Request();
        std::string head = "Date: Sat, 12 Dec 2026 09:00:00 GMT\r\nETag: " + ETag +
                           "\r\nCache-Control: max-age=" + std::to_string(maxAge) + "\r\n";
        std::string answer;
        if (request.find("If-None-Match: " + ETag + "\r\n") != std::string::npos) {
            answer = "HTTP/1.1 304 Not Modified\r\n" + head + "\r\n";
        } else {
            const bool gzip = request.find("Accept-Encoding:") != std::string::npos &&
                              request.find("gzip") != std::string::npos;
            const std::string& body = gzip ? gzipped : feed;
            answer = "HTTP/1.1 200 OK\r\n" + head +
                     "Content-Type: application/rss+xml\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\n" +
                     (gzip ? "Content-Encoding: gzip\r\n" : "") + "\r\n" + body;
        }
        ++wire.Requests;
        wire.Bytes += static_cast<long>(request.size() + answer.size());
        connection.Send(answer);
    };
}

void PrintHour(const char* scenario, int hour, const Wire& wire) {
    std::printf("%-36s %4d %9ld %12ld\n", scenario, hour, wire.Requests.load(), wire.Bytes.load());
}

// Two hours of ticks, one per simulated minute, by `tick`; prints each hour's traffic.
template <class Tick> void TwoHours(const char* scenario, Wire& wire, Tick tick) {
    for (int hour = 1; hour <= 2; ++hour) {
        wire.Requests = 0;
        wire.Bytes = 0;
        for (int minute = 0; minute < TicksPerHour; ++minute)
            tick((hour - 1) * TicksPerHour + minute);
        PrintHour(scenario, hour, wire);
    }
}

void Careful(const std::string& feed, int maxAge, const char* scenario) {
    Wire wire;
    LoopbackServer server(FeedServer(feed, maxAge, wire));
    TimePoint now{std::chrono::seconds(1796000000)};
    const TimePoint start = now;
    std::vector<std::unique_ptr<SourceRefresh>> sources;
    sources.push_back(std::make_unique<SourceRefresh>(
        server.Url("/feed-" + std::to_string(maxAge) + ".xml"), [&] { return now; }));
    HttpEngine engine;
    TwoHours(scenario, wire, [&](int minute) {
        now = start + std::chrono::minutes(minute);
        if (RunToEnd(sources, engine).front().What != SourceHealth::State::Answering && minute == 0)
            std::fprintf(stderr, "the first refresh gave no rows\n");
    });
}

void Unconditional(const std::string& feed) {
    Wire wire;
    LoopbackServer server(FeedServer(feed, 0, wire));
    TNMHTTP http;
    TwoHours("unconditional (the page's request)", wire, [&](int) { http.Get(server.Url()); });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    const std::string feed = SampleFeed();
    std::printf("feed: %zu bytes, %zu gzipped; %d ticks an hour\n\n", feed.size(),
                Gzipped(feed).size(), TicksPerHour);
    std::printf("%-36s %4s %9s %12s\n", "scenario", "hour", "requests", "bytes");
    Unconditional(feed);
    Careful(feed, 0, "set source, max-age=0");
    Careful(feed, 600, "set source, max-age=600");
    return 0;
}
