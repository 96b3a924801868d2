#pragma once

// The refresh of several sources at once: each runs in a thread of its own, with an HTTP component
// of its own, under every rule of a single source, while the GUI thread waits in one nested event
// loop and stays live.

#include <QObject>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QThread;
class SourceFetch;
class SourceRefresh;
class TNMHTTP;

// Makes the fetch of one source's refresh, on that source's thread.
using FetchMaker = std::function<std::unique_ptr<SourceFetch>()>;

// One thread per source, each refreshing its source once. A thread refreshes a copy of its source,
// which takes the source's place on the GUI thread once the thread has ended: the GUI may read the
// sources at any time, as they were before, and never shares one with a thread. Destroying this
// stops every thread still running (their waits end with EAbort) and joins them.
class SourceThreads {
public:
    // The sources stay where they are for as long as this lives; each one's fetches are made by
    // `makeFetch`, which is kept as long.
    SourceThreads(const std::vector<std::unique_ptr<SourceRefresh>>& sources, FetchMaker makeFetch);
    ~SourceThreads();
    SourceThreads(const SourceThreads&) = delete;
    SourceThreads& operator=(const SourceThreads&) = delete;

    void Start();
    // Waits for every thread to end by itself.
    void Join();

    bool Running() const; // some source has not finished
    bool Running(std::size_t source) const;
    // What each finished source's refresh raised, in the user's order; empty for one that raised
    // nothing (its Health() tells how it fared), or that still runs.
    std::vector<std::string> Failures() const;
    // Called on the GUI thread as each source finishes, once its refresh has taken its place.
    void OnFinished(std::function<void(std::size_t source)> finished);

private:
    struct Thread {
        SourceRefresh& Source;
        std::unique_ptr<SourceRefresh> Refreshed; // the thread's own copy, until it ends
        std::unique_ptr<QThread> Worker;
        std::string Failure;
        // Set by the thread last: QThread::wait hands its writes over, but inside Qt, where
        // ThreadSanitizer cannot see it; this says the same where it can.
        std::atomic<bool> Refreshing = true;
        bool Finished = false;
    };
    void Ended(std::size_t source); // on the GUI thread, after its thread's finished signal
    void Finish(Thread& thread);

    FetchMaker MakeFetch;
    std::deque<Thread> Threads; // never moved: each thread holds its own
    std::function<void(std::size_t)> Finished;
    QObject Context; // the threads' ends reach the GUI thread here, and die with it
};

// Refreshes every source at once, each with a component set as `settings` is (its TimeOut bounds
// every source alike), and returns once all are done with their threads, whose Failures() say for
// each source in the user's order why it failed, or nothing when it did not. A source still
// running at the bound fails by its own time-out. Raises EAbort when the program ends meanwhile,
// once every source has stopped. Given a grace, a source still silent `grace` after the last
// answer of another no longer holds the wait, as long as some source has rows to show: the
// threads come back with the late sources still running, each within its own bound.
std::unique_ptr<SourceThreads>
RefreshAtOnce(const std::vector<std::unique_ptr<SourceRefresh>>& sources, const TNMHTTP& settings,
              std::optional<std::chrono::milliseconds> grace);

// The same with the fetches `makeFetch` makes, the wait bounded by `bound`. Whatever a source's
// refresh raises, std::bad_alloc and the like included, is that source's failure.
std::unique_ptr<SourceThreads>
RefreshAtOnce(const std::vector<std::unique_ptr<SourceRefresh>>& sources,
              std::chrono::milliseconds bound, std::optional<std::chrono::milliseconds> grace,
              const FetchMaker& makeFetch);
