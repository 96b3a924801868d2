#pragma once

// How a refresh being cancelled ends a reading promptly: the reading's long loops look at the
// caller's stop as they go and end by raising EAbort, which the standard display shows nothing for.

#include "Exception.h"

#include <stop_token>
#include <utility>

// Raises EAbort once a stop has been requested.
inline void EndIfStopped(const std::stop_token& stop) {
    if (stop.stop_requested())
        throw EAbort("");
}

// For a loop of cheap steps: looks at the stop at the first step and every Interval-th after it.
class StopCheck {
public:
    explicit StopCheck(std::stop_token stop) : stop_(std::move(stop)) {}

    void Step() {
        if (steps_++ % Interval == 0)
            EndIfStopped(stop_);
    }

private:
    // The XML reader gives some million tokens a second: a stop is seen within milliseconds.
    static constexpr unsigned Interval = 4096;
    std::stop_token stop_;
    unsigned steps_ = 0;
};
