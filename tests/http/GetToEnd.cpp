/*
 * Helpers drive HttpGet objects to their end on a local Qt event loop. RequestOf builds a request
 * whose deadline is measured from now. RunUntilFinished spins a loop that quits when the last get
 * signals finished or the bound expires, and OutcomeOf joins these for a single get.
 */
#include "GetToEnd.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

HttpRequest RequestOf(const std::string& url, std::chrono::milliseconds allowed) {
    HttpRequest request;
    request.Url = url;
    request.Deadline = std::chrono::steady_clock::now() + allowed;
    return request;
}

void RunUntilFinished(const std::vector<HttpGet*>& gets, std::chrono::milliseconds bound) {
    QEventLoop loop;
    const auto allFinished = [&] {
        return std::ranges::all_of(gets, [](const HttpGet* get) { return get->Finished(); });
    };
    for (const HttpGet* get : gets)
        QObject::connect(get, &HttpGet::finished, &loop, [&] {
            if (allFinished())
                loop.quit();
        });
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    // This check runs after connecting, so a get that finished earlier does not leave the loop
    // waiting out the whole bound.
    if (!allFinished())
        loop.exec();
}

void RunFor(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

HttpOutcome OutcomeOf(HttpGets& gets, HttpRequest request) {
    const std::unique_ptr<HttpGet> get = gets.Get(std::move(request));
    EXPECT_FALSE(get->Finished()) << "finished before Get returned";
    RunUntilFinished({get.get()});
    // Still unfinished here means the bound ran out, and a TimedOut failure is returned so that
    // callers always get an outcome.
    if (!get->Finished()) {
        ADD_FAILURE() << "never finished";
        return {std::nullopt, HttpFailure{HttpFailureKind::TimedOut, "never finished"}};
    }
    return get->TakeOutcome();
}
