#pragma once

// The application object: owns Qt's application, knows the application title, runs the message
// loop and is the one place where exceptions are shown to the user.

#include "Exception.h"
#include "QtArguments.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <functional>
#include <memory>
#include <new>
#include <string>

class QWidget;

class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    static TApplication& Instance();

    const std::string& Title() const { return title_; }
    // The application icon: the program's resource "MAINICON", loaded at start.
    const QIcon& Icon() const { return icon_; }
    // The main form, once its constructor has returned; null before.
    QWidget* MainForm() const;

    // Creates a form the way the program's unit expects: the reference already points at the new
    // form while its constructor runs, and is emptied again if the constructor raises. The form's
    // constructor takes this application and then arguments.
    template <class Form, class... Arguments>
    void CreateForm(Form*& reference, Arguments&&... arguments);

    // One instance per user session: true when another instance of the program runs, which has
    // been handed handOver and asked to bring its window back; this one then ends without a
    // window of its own. Otherwise this instance brings its own window back whenever a later
    // start asks, after calling OnHandOver with what that start handed over, if anything.
    bool ActivateRunningInstance(const QStringList& handOver = {});
    std::function<void(const QStringList&)> OnHandOver;

    // Shows the main form and runs the message loop until the program is told to end.
    void Run();
    // Run keeps the main form hidden until ShowMainForm: its rows come while the loop runs.
    void HoldMainForm() { mainFormHeld_ = true; }
    void ShowMainForm();
    // Ends every running message loop, the nested ones included, and keeps Run from starting one.
    void Terminate();
    // Shows the main form again where it was, on top, and brings the program to the foreground.
    // Before the main form exists (during its first refresh) there is nothing to show yet.
    void Restore();

    // The standard exception display, at once (used where no message loop runs yet).
    void ShowException(const Exception& error);
    // The same display for a failure told in UTF-8 rather than code page 932.
    void ShowFailure(const std::string& message);
    // The display for exceptions out of event handlers: shown once the handler has returned, so a
    // failed tick does not hold its timer; at most one box is open at a time.
    void HandleException(const Exception& error);
    // Runs program code called by the framework, handing any exception to HandleException.
    void Guarded(const std::function<void()>& handler);

private:
    void LoadIcon();
    void ShowBox(const QString& text);
    void SetMainForm(QWidget* form);
    QWidget* BoxOwner() const;

    // Made before Qt's application object, which keeps it.
    QtArguments arguments_;
    QApplication qt_;
    std::string title_;
    QIcon icon_;
    QPointer<QWidget> mainForm_;
    std::unique_ptr<SingleInstance> instance_;
    bool exceptionBoxOpen_ = false;
    bool mainFormHeld_ = false;
    bool terminating_ = false;
};

template <class Form, class... Arguments>
void TApplication::CreateForm(Form*& reference, Arguments&&... arguments) {
    void* storage = ::operator new(sizeof(Form));
    reference = static_cast<Form*>(storage);
    try {
        new (storage) Form(this, std::forward<Arguments>(arguments)...);
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    SetMainForm(reference);
}
