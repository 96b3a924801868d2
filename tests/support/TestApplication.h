#pragma once

// Support for in-process widget tests on Qt's offscreen platform: the test main makes the one
// TApplication of the process, and ErrorBoxWatcher answers the error boxes it opens.

#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

struct ShownBox {
    QString title;
    QString text;
    int icon;
};

// Closes every application-modal box as soon as it opens and remembers what it showed.
class ErrorBoxWatcher {
public:
    ErrorBoxWatcher();
    const std::vector<ShownBox>& Boxes() const { return boxes_; }
    // Most boxes open at once seen so far.
    int MostOpenAtOnce() const { return mostOpen_; }
    // Keeps the boxes open (their nested loops running) while the condition holds.
    void HoldBoxesWhile(std::function<bool()> condition) { hold_ = std::move(condition); }

private:
    void Inspect();

    QTimer timer_;
    std::vector<ShownBox> boxes_;
    int mostOpen_ = 0;
    std::function<bool()> hold_;
};

// Runs the event loop for the given time.
void SpinFor(int milliseconds);
// Runs the event loop until the condition holds or the time is up; returns the condition.
template <class Condition> bool SpinUntil(Condition condition, int milliseconds = 5000);

void SpinOnce();
bool TimeLeft(int milliseconds, long long startedAt);
long long NowMilliseconds();

template <class Condition> bool SpinUntil(Condition condition, int milliseconds) {
    const long long started = NowMilliseconds();
    while (!condition() && TimeLeft(milliseconds, started))
        SpinOnce();
    return condition();
}
