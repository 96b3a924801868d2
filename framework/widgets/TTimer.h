#pragma once

// A repeating timer. Its clock starts when it is enabled and has a handler; an exception out of
// the handler goes to the standard display and the timer keeps running. A tick that falls due
// while the handler is still running (in a nested loop) is not delivered, so ticks never pile up.

#include "TObject.h"

#include <QObject>

class TTimer : public QObject {
public:
    explicit TTimer(QObject* owner);
    ~TTimer() override;

    void SetInterval(int milliseconds);
    int Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    void SetOnTimer(TNotifyEvent handler);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void Rearm();

    int interval_ = 1000;
    bool enabled_ = true;
    int timerId_ = 0;
    TNotifyEvent onTimer_;
};
