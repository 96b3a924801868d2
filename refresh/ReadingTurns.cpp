#include "ReadingTurns.h"

#include "Exception.h"

#include <QSemaphore>
#include <QThread>
#include <algorithm>

namespace {

QSemaphore& Turns() {
    static QSemaphore turns(std::max(1, QThread::idealThreadCount()));
    return turns;
}

// Short enough that closing the window while sources wait for a turn stays quick.
constexpr int StopCheckMilliseconds = 50;

} // namespace

ReadingTurn::ReadingTurn() {
    while (!Turns().tryAcquire(1, StopCheckMilliseconds))
        if (QThread::currentThread()->isInterruptionRequested())
            throw EAbort("");
}

ReadingTurn::~ReadingTurn() {
    Turns().release();
}
