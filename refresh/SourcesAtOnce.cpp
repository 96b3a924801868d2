#include "SourcesAtOnce.h"

#include "Exception.h"
#include "HtmlScan.h"
#include "HttpWait.h"
#include "SourceFetch.h"
#include "SourceRefresh.h"
#include "TNMHTTP.h"
#include "TextOf.h"

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <malloc.h>
#include <new>
#include <optional>

namespace {

// What each source's component takes over from the form's, copied on the GUI thread.
struct ComponentSettings {
    int Port;
    std::chrono::milliseconds TimeOut;
    int MaxRedirects;
    std::size_t MaxBodyBytes;
};

// A component of the source's own thread, set as the form's.
class OwnComponentFetch final : public SourceFetch {
public:
    explicit OwnComponentFetch(const ComponentSettings& settings) {
        Http.InputFileMode = false;
        Http.Port = settings.Port;
        Http.TimeOut = settings.TimeOut;
        Http.MaxRedirects = settings.MaxRedirects;
        Http.MaxBodyBytes = settings.MaxBodyBytes;
        Fetch.emplace(Http);
    }
    FetchAnswer Get(const std::string& url, const std::vector<std::string>& conditionalLines,
                    bool publicOnly) override {
        return Fetch->Get(url, conditionalLines, publicOnly);
    }

private:
    TNMHTTP Http;
    std::optional<ComponentFetch> Fetch;
};

// Why the source failed; empty when it did not. Whatever a source's refresh raises stays that
// source's failure: nothing may leave a thread, where it would end the program.
std::string RefreshOne(SourceRefresh& source, const FetchMaker& makeFetch) {
    try {
        const std::unique_ptr<SourceFetch> fetch = makeFetch();
        source.Refresh(*fetch);
        return {};
    } catch (const Exception& error) {
        return error.Message; // an EAbort too: the program is closing, and no one reads it
    } catch (const std::bad_alloc&) {
        return TextOf("Failure", "There was not enough memory to read it");
    } catch (const std::exception& error) {
        return FillIn(TextOf("Failure", "Its refresh failed: %1"), {error.what()});
    } catch (...) {
        return TextOf("Failure", "Its refresh failed");
    }
}

// Each thread read its answers in a malloc arena of its own, which keeps what it freed: without
// this, a refresh of many sources would leave the program megabytes larger than a start.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

SourceThreads::SourceThreads(const std::vector<std::unique_ptr<SourceRefresh>>& sources,
                             FetchMaker makeFetch)
    : MakeFetch(std::move(makeFetch)) {
    for (const std::unique_ptr<SourceRefresh>& source : sources)
        Threads.emplace_back(*source, std::make_unique<SourceRefresh>(*source));
}

SourceThreads::~SourceThreads() {
    for (const Thread& thread : Threads) {
        if (!thread.Worker)
            continue;
        thread.Worker->requestInterruption(); // ends its wait for a reading turn with EAbort
        thread.Worker->exit(); // ends its waits, and any it starts later, with EAbort
    }
    Join();
}

void SourceThreads::Start() {
    for (std::size_t n = 0; n < Threads.size(); ++n) {
        Thread& thread = Threads[n];
        thread.Worker.reset(QThread::create([&thread, this] {
            thread.Failure = RefreshOne(*thread.Refreshed, MakeFetch);
            thread.Refreshing.store(false, std::memory_order_release);
        }));
        QObject::connect(thread.Worker.get(), &QThread::finished, &Context,
                         [this, n] { Ended(n); });
        thread.Worker->start();
    }
}

void SourceThreads::Ended(std::size_t source) {
    if (Threads[source].Finished)
        return; // joined already
    Finish(Threads[source]);
    if (!Running())
        ReturnFreedMemory();
    if (Finished)
        Finished(source);
}

void SourceThreads::Join() {
    if (!Running())
        return;
    for (Thread& thread : Threads)
        if (!thread.Finished)
            Finish(thread);
    ReturnFreedMemory();
}

// Once its thread has ended, the source takes what its refresh found.
void SourceThreads::Finish(Thread& thread) {
    if (thread.Worker) {
        thread.Worker->wait(); // after its finished signal, only its last moments are left
        thread.Refreshing.load(std::memory_order_acquire);
    }
    thread.Source = std::move(*thread.Refreshed);
    thread.Refreshed.reset();
    thread.Finished = true;
}

bool SourceThreads::Running() const {
    return std::ranges::any_of(Threads, [](const Thread& thread) { return !thread.Finished; });
}

bool SourceThreads::Running(std::size_t source) const {
    return !Threads[source].Finished;
}

std::vector<std::string> SourceThreads::Failures() const {
    std::vector<std::string> failures;
    for (const Thread& thread : Threads)
        failures.push_back(thread.Finished ? thread.Failure : std::string());
    return failures;
}

void SourceThreads::OnFinished(std::function<void(std::size_t)> finished) {
    Finished = std::move(finished);
}

namespace {

FetchMaker ComponentFetches(const TNMHTTP& settings) {
    const ComponentSettings copied{settings.Port, settings.TimeOut, settings.MaxRedirects,
                                   settings.MaxBodyBytes};
    return [copied] {
        return std::make_unique<OwnComponentFetch>(copied);
    };
}

bool HasRowsToShow(const std::vector<std::unique_ptr<SourceRefresh>>& sources) {
    return std::ranges::any_of(sources,
                               [](const auto& source) { return source->Items().has_value(); });
}

// Waits for the threads until all have finished, the bound has passed, or, given a grace, no
// source has finished for that long while there are rows to show. Raises EAbort when the program
// ends meanwhile; the threads stop as they are destroyed.
void WaitForSources(SourceThreads& threads,
                    const std::vector<std::unique_ptr<SourceRefresh>>& sources,
                    std::chrono::milliseconds bound,
                    std::optional<std::chrono::milliseconds> grace) {
    // The sources' own bounds start a moment later: this one ends the wait, theirs the fetches.
    const HttpDeadline deadline(bound);
    NestedWait wait(deadline);
    QTimer graceTimer;
    graceTimer.setSingleShot(true);
    QObject::connect(&graceTimer, &QTimer::timeout, wait.Context(), [&] {
        if (HasRowsToShow(sources))
            wait.Finish();
    });
    threads.OnFinished([&](std::size_t) {
        if (!threads.Running())
            wait.Finish();
        else if (grace)
            graceTimer.start(*grace);
    });
    const struct Forget {
        SourceThreads& Threads;
        ~Forget() { Threads.OnFinished({}); }
    } forget{threads};
    threads.Start();
    try {
        wait.Run();
    } catch (const ESockError&) {
        // The bound passed: the sources still running end by their own time-outs.
        threads.Join();
    }
}

std::unique_ptr<SourceThreads> RunAtOnce(const std::vector<std::unique_ptr<SourceRefresh>>& sources,
                                         std::chrono::milliseconds bound,
                                         std::optional<std::chrono::milliseconds> grace,
                                         const FetchMaker& makeFetch) {
    PrepareReading();
    auto threads = std::make_unique<SourceThreads>(sources, makeFetch);
    WaitForSources(*threads, sources, bound, grace);
    return threads;
}

} // namespace

std::unique_ptr<SourceThreads>
RefreshAtOnce(const std::vector<std::unique_ptr<SourceRefresh>>& sources, const TNMHTTP& settings,
              std::optional<std::chrono::milliseconds> grace) {
    return RunAtOnce(sources, settings.TimeOut, grace, ComponentFetches(settings));
}

std::unique_ptr<SourceThreads>
RefreshAtOnce(const std::vector<std::unique_ptr<SourceRefresh>>& sources,
              std::chrono::milliseconds bound, std::optional<std::chrono::milliseconds> grace,
              const FetchMaker& makeFetch) {
    return RunAtOnce(sources, bound, grace, makeFetch);
}
