// Costs of the HTTP component on loopback: CPU burnt while a fetch waits on a silent server (goal:
// under 1% of one core), and the time to fetch a 200 KB page next to the curl command fetching the
// same page in the same run (goal: within 1.2x of curl), over http and, when bench/http_bench.sh
// runs it with the test authority in place, over https.

#include "ChildServer.h"
#include "Exception.h"
#include "LoopbackServer.h"
#include "TNMHTTP.h"

#include <QCoreApplication>
#include <QTemporaryFile>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;

const std::string PageBody(200 * 1024, 'a');

std::chrono::microseconds ThreadCpuTime() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    const auto toMicros = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return toMicros(usage.ru_utime) + toMicros(usage.ru_stime);
}

void BM_CpuWhileWaitingOnSilentServer(benchmark::State& state) {
    LoopbackServer server([](LoopbackServer::Connection& c) { c.Idle(10s); });
    TNMHTTP http;
    http.TimeOut = 5s;
    for (auto _ : state) {
        const auto cpuBefore = ThreadCpuTime();
        const auto wallBefore = std::chrono::steady_clock::now();
        try {
            http.Get(server.Url());
        } catch (const ESockError&) {
            // the time-out is the point of this run
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
        const std::chrono::duration<double> cpu = ThreadCpuTime() - cpuBefore;
        state.counters["cpu_percent_of_core"] = 100.0 * cpu.count() / wall.count();
    }
}
BENCHMARK(BM_CpuWhileWaitingOnSilentServer)->Iterations(1)->Unit(benchmark::kMillisecond);

void FetchWithTNMHTTP(benchmark::State& state, const std::string& url) {
    TNMHTTP http;
    for (auto _ : state) {
        http.Get(url);
        if (http.Body != PageBody) {
            state.SkipWithError("the page came back incomplete");
            break;
        }
    }
}

// The pages fetched by one curl process, so its start-up cost is spread over all of them; the
// time shown is per page.
void FetchWithCurl(benchmark::State& state, const std::string& url) {
    constexpr int PagesPerRun = 50;
    std::vector<char*> argv{const_cast<char*>("curl"), const_cast<char*>("-s")};
    for (int i = 0; i < PagesPerRun; ++i)
        argv.insert(argv.end(), {const_cast<char*>("-o"), const_cast<char*>("/dev/null"),
                                 const_cast<char*>(url.c_str())});
    argv.push_back(nullptr);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        int status = 0;
        if (::posix_spawn(&child, "/usr/bin/curl", nullptr, nullptr, argv.data(), environ) != 0 ||
            ::waitpid(child, &status, 0) != child || status != 0) {
            state.SkipWithError("/usr/bin/curl failed");
            break;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / PagesPerRun);
    }
}

void BM_Fetch200KBPage(benchmark::State& state) {
    LoopbackServer server(Answering(HttpAnswer("200 OK", "", PageBody)));
    FetchWithTNMHTTP(state, server.Url());
}
BENCHMARK(BM_Fetch200KBPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Fetch200KBPageWithCurl(benchmark::State& state) {
    LoopbackServer server(Answering(HttpAnswer("200 OK", "", PageBody)));
    FetchWithCurl(state, server.Url());
}
BENCHMARK(BM_Fetch200KBPageWithCurl)->Unit(benchmark::kMillisecond)->UseManualTime();

// An https server on 443 of the bench's private namespace, or none outside it.
std::unique_ptr<ChildServer> HttpsServer(QTemporaryFile& page) {
    if (!page.open())
        return nullptr;
    page.write(PageBody.data(), static_cast<qint64>(PageBody.size()));
    page.flush();
    return StartHttpsServer("good", page.fileName().toStdString());
}

template <void (*Fetch)(benchmark::State&, const std::string&)>
void FetchOverHttps(benchmark::State& state) {
    QTemporaryFile page;
    const std::unique_ptr<ChildServer> server = HttpsServer(page);
    if (!server) {
        state.SkipWithError("no https server: run bench/http_bench.sh");
        return;
    }
    Fetch(state, "https://" MARQUEL_TEST_PAGE_HOST "/");
}
BENCHMARK(FetchOverHttps<FetchWithTNMHTTP>)
    ->Name("BM_Fetch200KBPageOverHttps")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(FetchOverHttps<FetchWithCurl>)
    ->Name("BM_Fetch200KBPageOverHttpsWithCurl")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
