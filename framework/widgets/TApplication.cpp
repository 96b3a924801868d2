#include "TApplication.h"

#include "Cp932Text.h"
#include "ExceptionText.h"
#include "PlainText.h"
#include "SessionEnd.h"
#include "StayOnTop.h"

#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace {

TApplication* instance = nullptr;

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : arguments_(argc, argv), qt_(arguments_.Count(), arguments_.Values()),
      title_(ApplicationTitleFromPath(argc > 0 ? argv[0] : "")) {
    instance = this;
    // The main window's close is the end of the program; hidden windows (the form in the
    // notification area) and closed error boxes must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QString::fromStdString(title_));
    LoadIcon();
    WatchForSessionEnd(&qt_, [this] { Terminate(); });
}

TApplication::~TApplication() {
    delete mainForm_.data();
    instance = nullptr;
}

TApplication& TApplication::Instance() {
    return *instance;
}

void TApplication::LoadIcon() {
    const QString mainIcon = QStringLiteral(":/MAINICON");
    if (QFile::exists(mainIcon))
        icon_ = QIcon(mainIcon);
    QApplication::setWindowIcon(icon_);
}

QWidget* TApplication::MainForm() const {
    return mainForm_.data();
}

void TApplication::SetMainForm(QWidget* form) {
    mainForm_ = form;
}

bool TApplication::ActivateRunningInstance(const QStringList& handOver) {
    instance_ = std::make_unique<SingleInstance>(
        [this](const QStringList& handedOver) {
            if (!handedOver.isEmpty() && OnHandOver)
                Guarded([this, &handedOver] { OnHandOver(handedOver); });
            Restore();
        },
        handOver);
    return !instance_->IsFirst();
}

void TApplication::Run() {
    // An end asked for during the first refresh, in the same pass in which its fetch finished,
    // ended no loop: QApplication::exec() would forget it and run on.
    if (mainForm_ == nullptr || terminating_)
        return;
    if (!mainFormHeld_)
        mainForm_->show();
    QApplication::exec();
}

void TApplication::ShowMainForm() {
    mainFormHeld_ = false;
    if (mainForm_ != nullptr)
        mainForm_->show();
}

void TApplication::Terminate() {
    terminating_ = true;
    QApplication::exit(0);
}

void TApplication::Restore() {
    QWidget* const form = mainForm_.data();
    if (form == nullptr || mainFormHeld_)
        return;
    // A form hidden in the notification area is still minimised for Qt, which would map it
    // iconified again; mutter then keeps it so. It is mapped as a normal window instead.
    if (form->isHidden())
        form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    form->show();
    form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    // Window managers drop the stay-on-top state of a window they saw withdrawn.
    if (form->windowFlags() & Qt::WindowStaysOnTopHint)
        AskToKeepAbove(*form);
    form->raise();
    form->activateWindow();
}

void TApplication::ShowException(const Exception& error) {
    if (dynamic_cast<const EAbort*>(&error) != nullptr)
        return;
    ShowBox(FromCp932(WithFullStop(error.Message)));
}

void TApplication::ShowFailure(const std::string& message) {
    ShowBox(QString::fromStdString(WithFullStop(message)));
}

void TApplication::ShowBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_), text, QMessageBox::Ok,
                    BoxOwner());
    ShowAsPlainText(box); // the message may name a server's reason, a title or an address
    box.setWindowModality(Qt::ApplicationModal);
    exceptionBoxOpen_ = true;
    box.exec();
    exceptionBoxOpen_ = false;
}

// The main form stays on top of other windows, so a box of no owner would open behind it. Owned by
// the form, the box is stacked above it and centred on it; a hidden form (in the notification
// area, or not yet shown during the first refresh) owns none.
QWidget* TApplication::BoxOwner() const {
    QWidget* const form = mainForm_.data();
    return form != nullptr && form->isVisible() ? form : nullptr;
}

void TApplication::HandleException(const Exception& error) {
    if (exceptionBoxOpen_ || dynamic_cast<const EAbort*>(&error) != nullptr)
        return;
    // Taken now, so that failures during the wait for the box are dropped too.
    exceptionBoxOpen_ = true;
    QTimer::singleShot(0, &qt_, [this, message = error.Message] {
        exceptionBoxOpen_ = false;
        ShowException(Exception(message));
    });
}

void TApplication::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(Exception(""));
    }
}
