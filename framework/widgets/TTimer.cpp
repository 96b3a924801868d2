/*
 * Every setter re-arms the clock. The old Qt timer is killed, and a new one is started only when
 * the timer is enabled, the interval is positive and a handler is set. Each tick runs the handler
 * through the application's guard.
 */
#include "TTimer.h"

#include "Exception.h"
#include "TApplication.h"

#include <QTimerEvent>

TTimer::TTimer(QObject* owner) : QObject(owner) {}

TTimer::~TTimer() {
    if (timerId_ != 0)
        killTimer(timerId_);
}

void TTimer::SetInterval(int milliseconds) {
    interval_ = milliseconds;
    Rearm();
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Rearm();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    Rearm();
}

void TTimer::Rearm() {
    if (timerId_ != 0)
        killTimer(timerId_);
    timerId_ = 0;
    if (!enabled_ || interval_ <= 0 || !onTimer_)
        return;
    timerId_ = startTimer(interval_);
    // startTimer returns 0 when no timer could be made, and that becomes EOutOfResources.
    if (timerId_ == 0)
        throw EOutOfResources("Not enough timers available");
}

void TTimer::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timerId_)
        return;
    TApplication::Instance().Guarded([this] { onTimer_(this); });
}
