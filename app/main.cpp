#include "SourceChoice.h"
#include "Translations.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int n = 0; n < argc; ++n)
        arguments << QString::fromLocal8Bit(argv[n]);
    return arguments;
}

// Decided before the window's application object exists: --help and --version need no display.
// A plain one is made for the while, so that the answers come in the user's language.
StartChoice ChooseStartInUsersLanguage(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    InstallTranslations(application);
    return ChooseStart(ArgumentsOf(argc, argv), SettingsFilePath());
}

} // namespace

int main(int argc, char** argv) {
    const StartChoice choice = ChooseStartInUsersLanguage(argc, argv);
    if (choice.What == StartChoice::Action::Print || choice.What == StartChoice::Action::Refuse) {
        const bool refused = choice.What == StartChoice::Action::Refuse;
        std::fputs(choice.Text.c_str(), refused ? stderr : stdout);
        return refused ? 1 : 0;
    }
    TApplication application(argc, argv);
    InstallTranslations(*QCoreApplication::instance());
    if (application.ActivateRunningInstance())
        return 0;
    try {
        if (choice.What == StartChoice::Action::FailStart)
            throw Exception(choice.Text);
        application.CreateForm(Form1, choice.Sources);
        application.Run();
    } catch (const Exception& error) {
        application.ShowException(error);
    } catch (...) {
        application.ShowException(Exception(""));
    }
    return 0;
}
