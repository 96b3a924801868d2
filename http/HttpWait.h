#pragma once

// How the HTTP component waits: in a nested event loop, so the window, clicks and timer ticks stay
// live, woken by a socket notifier or a name-lookup result, never by polling, and never past the
// deadline of the whole exchange.

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <string>

// The end of the time allowed for one whole Get, redirects and name lookups included.
class HttpDeadline {
public:
    explicit HttpDeadline(std::chrono::milliseconds bound);
    std::chrono::milliseconds Remaining() const; // rounded up; zero or less once passed
    std::string TimedOutMessage() const;         // "Timed out after 30 s" (or "after 300 ms")

private:
    std::chrono::milliseconds Bound;
    std::chrono::steady_clock::time_point End;
};

// One wait. Whatever should end it calls Finish(); Run() then returns.
class NestedWait {
public:
    explicit NestedWait(const HttpDeadline& deadline);
    NestedWait(const NestedWait&) = delete;
    NestedWait& operator=(const NestedWait&) = delete;

    void Finish();
    // Raises ESockError when the deadline comes first, and EAbort("") when the loop was ended
    // from outside (QCoreApplication::exit: the program is closing).
    void Run();
    // Lives exactly as long as the wait: connections made to it die with it.
    QObject* Context() { return &Loop; }

private:
    const HttpDeadline& Deadline;
    QEventLoop Loop;
    QTimer Timer;
    bool Finished = false;
    bool TimedOut = false;
};
