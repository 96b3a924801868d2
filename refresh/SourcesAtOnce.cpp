#include "SourcesAtOnce.h"

#include "Exception.h"
#include "HtmlScan.h"
#include "HttpWait.h"
#include "SourceFetch.h"
#include "SourceRefresh.h"
#include "TNMHTTP.h"
#include "TextOf.h"

#include <QThread>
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
        return source.FailedStatus();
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

// The threads of one refresh, which are all stopped and joined on every way out.
class SourceThreads {
public:
    SourceThreads() = default;
    SourceThreads(const SourceThreads&) = delete;
    SourceThreads& operator=(const SourceThreads&) = delete;
    ~SourceThreads() {
        for (const std::unique_ptr<QThread>& thread : Threads) {
            thread->requestInterruption(); // ends its wait for a reading turn with EAbort
            thread->exit();                // ends its waits, and any it starts later, with EAbort
        }
        Join();
    }

    void Start(std::unique_ptr<QThread> thread) {
        thread->start();
        Threads.push_back(std::move(thread));
    }
    void Join() {
        for (const std::unique_ptr<QThread>& thread : Threads)
            thread->wait();
    }

private:
    std::vector<std::unique_ptr<QThread>> Threads;
};

} // namespace

std::vector<std::string> RefreshAtOnce(const std::vector<std::unique_ptr<SourceRefresh>>& sources,
                                       const TNMHTTP& settings) {
    const ComponentSettings copied{settings.Port, settings.TimeOut, settings.MaxRedirects,
                                   settings.MaxBodyBytes};
    return RefreshAtOnce(sources, settings.TimeOut,
                         [copied] { return std::make_unique<OwnComponentFetch>(copied); });
}

std::vector<std::string> RefreshAtOnce(const std::vector<std::unique_ptr<SourceRefresh>>& sources,
                                       std::chrono::milliseconds bound,
                                       const FetchMaker& makeFetch) {
    PrepareReading();
    std::vector<std::string> failures(sources.size());
    // The sources' own bounds start a moment later: this one ends the wait, theirs the fetches.
    const HttpDeadline deadline(bound);
    NestedWait wait(deadline);
    std::size_t running = sources.size();
    SourceThreads threads;
    for (std::size_t n = 0; n < sources.size(); ++n) {
        std::unique_ptr<QThread> thread(
            QThread::create([&source = *sources[n], &failures, n, &makeFetch] {
                failures[n] = RefreshOne(source, makeFetch);
            }));
        QObject::connect(thread.get(), &QThread::finished, wait.Context(), [&] {
            if (--running == 0)
                wait.Finish();
        });
        threads.Start(std::move(thread));
    }
    try {
        wait.Run();
    } catch (const EAbort&) {
        throw; // the threads stop as they are destroyed
    } catch (const ESockError&) {
        // The bound passed: the sources still running end by their own time-outs.
    }
    threads.Join();
    ReturnFreedMemory();
    return failures;
}
