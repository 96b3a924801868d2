// EucToSjis against glibc iconv and against memcpy of the same bytes, on a mostly-ASCII portal
// page and on all-kanji text, and ExtractHeadlines on that page; prints the speed ratios last.

#include "HeadlineParser.h"
#include "KanjiConversion.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Both inputs grow to at least this size, so the bytes-per-second figures compare like with like.
constexpr std::size_t TextSize = 200 * 1024;

// The sample page repeated to about 200 KB: markup with short Japanese titles in between.
const std::string& PortalPage() {
    // Built once, on first use. The whole sample is appended until the size is reached, so the
    // page ends just past TextSize, on a sample boundary. A missing or empty file throws.
    static const std::string page = [] {
        std::ifstream file(MARQUEL_FIXTURES_DIR "/portal_page.euc.html", std::ios::binary);
        std::ostringstream sample;
        sample << file.rdbuf();
        if (sample.str().empty())
            throw std::runtime_error("sample portal page not found");
        std::string repeated;
        while (repeated.size() < TextSize)
            repeated += sample.str();
        return repeated;
    }();
    return page;
}

// The kanji of JIS level 1 in turn (rows 0x30 to 0x4E, all assigned), as EUC-JP pairs.
const std::string& AllKanji() {
    static const std::string text = [] {
        std::string kanji;
        // Each lead byte covers 94 cells. Code 0 gives B0 A1 and code 94 gives B1 A1. After 31
        // rows the lead wraps: code 2914 gives B0 A1 again.
        for (int code = 0; kanji.size() < TextSize; ++code) {
            kanji.push_back(static_cast<char>(0xB0 + code / 94 % 0x1F));
            kanji.push_back(static_cast<char>(0xA1 + code % 94));
        }
        return kanji;
    }();
    return text;
}

// Argument 0 selects the portal page; any other value selects the kanji text.
const std::string& Input(std::int64_t which) {
    return which == 0 ? PortalPage() : AllKanji();
}

// Called after the loop, where iterations() holds the final count.
void SetLabel(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "portal page" : "all kanji");
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(Input(state.range(0)).size()));
}

void BM_EucToSjis(benchmark::State& state) {
    const std::string& text = Input(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(EucToSjis(text));
    SetLabel(state);
}

void BM_Iconv(benchmark::State& state) {
    // Copied, because iconv takes a non-const input pointer.
    std::string text = Input(state.range(0));
    std::vector<char> output(text.size() * 2);
    iconv_t cd = iconv_open("SHIFT_JIS", "EUC-JP");
    for (auto _ : state) {
        char* in = text.data();
        char* out = output.data();
        std::size_t inLeft = text.size();
        std::size_t outLeft = output.size();
        // Resets the conversion state, so every pass starts from the initial state.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1))
            state.SkipWithError("iconv rejected the text");
        // Keeps the writes to output from being optimised away.
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    iconv_close(cd);
    SetLabel(state);
}

void BM_Memcpy(benchmark::State& state) {
    const std::string& text = Input(state.range(0));
    std::vector<char> output(text.size());
    for (auto _ : state) {
        std::memcpy(output.data(), text.data(), text.size());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    SetLabel(state);
}

void BM_ExtractHeadlines(benchmark::State& state) {
    // Converted once, outside the loop, so that only the extraction is timed.
    const std::string page = EucToSjis(PortalPage());
    for (auto _ : state)
        benchmark::DoNotOptimize(ExtractHeadlines(page));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}

// Arg 0 is the page and Arg 1 the kanji. These become name suffixes such as BM_Iconv/1, which
// PrintRatios looks up.
BENCHMARK(BM_EucToSjis)->Arg(0)->Arg(1);
BENCHMARK(BM_Iconv)->Arg(0)->Arg(1);
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1);
BENCHMARK(BM_ExtractHeadlines);

// Keeps each run's time per iteration, so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Adjusted real time is per iteration, so dividing one run's value by another's gives a speed
    // ratio.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            Seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        for (const char* arg : {"0", "1"}) {
            // A time ratio is the inverse of a speed ratio. If iconv takes 3 ms where EucToSjis
            // takes 1 ms, it prints 3.0x; memcpy at 0.5 ms against 1 ms prints 50%.
            const double ours = Seconds.at(std::string("BM_EucToSjis/") + arg);
            std::printf("%s: EucToSjis is %.1fx iconv, %.0f%% of memcpy's speed\n",
                        arg[0] == '0' ? "portal page" : "all kanji",
                        Seconds.at(std::string("BM_Iconv/") + arg) / ours,
                        100.0 * Seconds.at(std::string("BM_Memcpy/") + arg) / ours);
        }
    }

private:
    std::map<std::string, double> Seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // PrintRatios calls at() on six run names, which throws if one is missing. So it runs only
    // when the filter is empty or "all".
    if (benchmark::GetBenchmarkFilter() == "all" || benchmark::GetBenchmarkFilter().empty())
        reporter.PrintRatios();
    benchmark::Shutdown();
}
