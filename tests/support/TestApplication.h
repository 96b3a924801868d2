#pragma once

// Support for in-process Qt tests: the application of the test process, the error boxes it opens,
// and waits that run the event loop.

#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class TApplication;

// The Qt application of a test process, made before its first test and ended after its last, on
// Qt's offscreen platform unless the process runs in an X session that chose one. A test
// executable that needs one registers it once, at namespace scope in its main test file:
//   const auto* const Application = testing::AddGlobalTestEnvironment(new TestApplication(...));
class TestApplication : public testing::Environment {
public:
    enum class Kind {
        Core,    // a QCoreApplication: event loops, timers and sockets, no widgets
        Program, // the program's TApplication, titled as the shipped binary "/usr/bin/marquel"
    };
    explicit TestApplication(Kind kind);
    ~TestApplication() override;

    void SetUp() override;
    void TearDown() override;

private:
    Kind kind_;
    std::unique_ptr<QCoreApplication> core_;
    std::unique_ptr<TApplication> program_;
};

struct ShownBox {
    QString title;
    QString text;
    int icon;
    Qt::TextFormat format;
};

// What a Qt label, box or tooltip given `text` in `format` draws: the characters of the document
// that rich text makes (Qt's own guess decides for AutoText), plain text as it is.
QString ShownText(const QString& text, Qt::TextFormat format = Qt::AutoText);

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

// Runs the event loop until the condition holds or the time is up; returns the condition.
template <class Condition> bool SpinUntil(Condition condition, int milliseconds = 5000);
// Runs the event loop until everything posted before the call has run: queued calls, zero-time
// timers and the error boxes they open (which an ErrorBoxWatcher has answered by then).
void RunPostedWork();

void SpinOnce();
bool TimeLeft(int milliseconds, long long startedAt);
long long NowMilliseconds();

template <class Condition> bool SpinUntil(Condition condition, int milliseconds) {
    const long long started = NowMilliseconds();
    while (!condition() && TimeLeft(milliseconds, started))
        SpinOnce();
    return condition();
}
