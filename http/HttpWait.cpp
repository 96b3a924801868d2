#include "HttpWait.h"

#include "Cp932Conversion.h"
#include "Exception.h"
#include "TextOf.h"

using namespace std::chrono;

HttpDeadline::HttpDeadline(milliseconds bound) : Bound(bound), End(steady_clock::now() + bound) {}

milliseconds HttpDeadline::Remaining() const {
    return ceil<milliseconds>(End - steady_clock::now());
}

std::string HttpDeadline::TimedOutMessage() const {
    const bool wholeSeconds = Bound.count() % 1000 == 0;
    return wholeSeconds ? FillIn(TextOf("Failure", "Timed out after %1 s"),
                                 {std::to_string(Bound.count() / 1000)})
                        : FillIn(TextOf("Failure", "Timed out after %1 ms"),
                                 {std::to_string(Bound.count())});
}

NestedWait::NestedWait(const HttpDeadline& deadline) : Deadline(deadline) {
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer); // a coarse timer may overshoot a 30 s bound by 1.5 s
    QObject::connect(&Timer, &QTimer::timeout, &Loop, [this] {
        TimedOut = true;
        Loop.quit();
    });
}

void NestedWait::Finish() {
    Finished = true;
    Loop.quit();
}

void NestedWait::Run() {
    if (Finished)
        return;
    const milliseconds remaining = Deadline.Remaining();
    if (remaining <= milliseconds::zero())
        throw ESockError(Utf8ToCp932(Deadline.TimedOutMessage()));
    Timer.start(remaining);
    Loop.exec();
    Timer.stop();
    if (Finished)
        return;
    if (TimedOut)
        throw ESockError(Utf8ToCp932(Deadline.TimedOutMessage()));
    throw EAbort("");
}
