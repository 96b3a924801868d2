#include "TestApplication.h"

#include "TApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextDocument>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

ErrorBoxWatcher::ErrorBoxWatcher() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Inspect(); });
    timer_.start(5);
}

void ErrorBoxWatcher::Inspect() {
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible())
            continue;
        ++open;
        if (box->property("seen").toBool())
            continue;
        box->setProperty("seen", true);
        boxes_.push_back(
            {box->windowTitle(), box->text(), static_cast<int>(box->icon()), box->textFormat()});
    }
    mostOpen_ = std::max(mostOpen_, open);
    if (hold_ && hold_())
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
            box->done(QMessageBox::Ok);
    }
}

long long NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool TimeLeft(int milliseconds, long long startedAt) {
    return NowMilliseconds() - startedAt < milliseconds;
}

void SpinOnce() {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

QString ShownText(const QString& text, Qt::TextFormat format) {
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

void RunPostedWork() {
    // Posted after the work, so run after it; a box that the work opens runs a nested loop,
    // and the spin below sees the flag only once that loop has ended.
    bool ran = false;
    QTimer::singleShot(0, QCoreApplication::instance(), [&ran] { ran = true; });
    SpinUntil([&ran] { return ran; });
}

TestApplication::TestApplication(Kind kind) : kind_(kind) {}

TestApplication::~TestApplication() = default;

void TestApplication::SetUp() {
    // Tests that need a notification area run in a real X session that sets the platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps the arguments for the application's lifetime. The application title comes from
    // the program file's name.
    static char name[] = "/usr/bin/marquel";
    static char* arguments[] = {name, nullptr};
    static int count = 1;
    if (kind_ == Kind::Program)
        program_ = std::make_unique<TApplication>(count, arguments);
    else
        core_ = std::make_unique<QCoreApplication>(count, arguments);
}

void TestApplication::TearDown() {
    program_.reset();
    core_.reset();
}
