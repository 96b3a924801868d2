#include "SourcesAtOnce.h"

#include "Exception.h"
#include "HtmlScan.h"
#include "HttpWait.h"
#include "SourceRefresh.h"
#include "TNMHTTP.h"

#include <QThread>

namespace {

// What each source's component takes over from the form's, copied on the GUI thread.
struct ComponentSettings {
    int Port;
    std::chrono::milliseconds TimeOut;
    int MaxRedirects;
    std::size_t MaxBodyBytes;
};

// Why the source failed; empty when it did not.
std::string RefreshOne(SourceRefresh& source, const ComponentSettings& settings) {
    TNMHTTP http;
    http.InputFileMode = false;
    http.Port = settings.Port;
    http.TimeOut = settings.TimeOut;
    http.MaxRedirects = settings.MaxRedirects;
    http.MaxBodyBytes = settings.MaxBodyBytes;
    try {
        source.Refresh(http);
        return source.FailedStatus();
    } catch (const Exception& error) {
        return error.Message; // an EAbort too: the program is closing, and no one reads it
    }
}

// The threads of one refresh, which are all stopped and joined on every way out.
class SourceThreads {
public:
    SourceThreads() = default;
    SourceThreads(const SourceThreads&) = delete;
    SourceThreads& operator=(const SourceThreads&) = delete;
    ~SourceThreads() {
        for (const std::unique_ptr<QThread>& thread : Threads)
            thread->exit(); // ends its waits, and any it starts later, with EAbort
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
    PrepareReading();
    const ComponentSettings copied{settings.Port, settings.TimeOut, settings.MaxRedirects,
                                   settings.MaxBodyBytes};
    std::vector<std::string> failures(sources.size());
    // The sources' own bounds start a moment later: this one ends the wait, theirs the fetches.
    const HttpDeadline deadline(settings.TimeOut);
    NestedWait wait(deadline);
    std::size_t running = sources.size();
    SourceThreads threads;
    for (std::size_t n = 0; n < sources.size(); ++n) {
        std::unique_ptr<QThread> thread(
            QThread::create([&source = *sources[n], &failures, n, copied] {
                failures[n] = RefreshOne(source, copied);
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
    return failures;
}
