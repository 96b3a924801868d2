#include "FeedMode.h"
#include "SettingsFile.h"
#include "SourceChoice.h"
#include "Start.h"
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

// An imported OPML file's sources go into the settings file before anything starts; a file that
// cannot be written refuses the start.
void SaveImport(StartChoice& choice) {
    std::fputs(choice.Text.c_str(), stderr);
    const QString why =
        SaveFeedSetup(SettingsFilePath(), {choice.Sources, choice.IntervalMinutes, choice.Notify});
    if (!why.isEmpty()) {
        choice.What = StartChoice::Action::Refuse;
        choice.Text = "marquel: " + why.toStdString() + '\n';
    }
}

// Decided before the window's application object exists: --help, --version and an import need no
// display. A plain one is made for the while, so that the answers come in the user's language.
StartChoice ChooseStartInUsersLanguage(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    InstallTranslations(application);
    StartChoice choice = ChooseStart(ArgumentsOf(argc, argv), SettingsFilePath());
    std::fputs(choice.Warning.c_str(), stderr);
    if (choice.ImportedOpml)
        SaveImport(choice);
    return choice;
}

// What a later start hands to a running one: the sources it was given, not those it read from
// the settings file, which the running one follows by itself.
QStringList HandOver(const StartChoice& choice) {
    QStringList sources;
    if (choice.What == StartChoice::Action::Run && (!choice.SourcesFromFile || choice.ImportedOpml))
        for (const std::string& source : choice.Sources)
            sources << QString::fromStdString(source);
    return sources;
}

} // namespace

int main(int argc, char** argv) {
    const StartChoice choice = ChooseStartInUsersLanguage(argc, argv);
    if (choice.What == StartChoice::Action::Print || choice.What == StartChoice::Action::Refuse) {
        const bool refused = choice.What == StartChoice::Action::Refuse;
        std::fputs(choice.Text.c_str(), refused ? stderr : stdout);
        return refused ? 1 : 0;
    }
    try {
        TNMHTTP::PrepareProgram(); // before Qt or a refresh starts any thread
    } catch (const ESockError&) {
        // The first fetch raises the same failure again, when a box can show it.
    }
    TApplication application(argc, argv);
    InstallTranslations(*QCoreApplication::instance());
    if (application.ActivateRunningInstance(HandOver(choice)))
        return 0;
    try {
        if (choice.What == StartChoice::Action::FailStart) {
            application.ShowFailure(choice.Text);
            return 0;
        }
        std::unique_ptr<FeedMode> feed; // ends before the application, which deletes the form
        if (StartForm(application, choice, feed))
            application.Run();
    } catch (const Exception& error) {
        application.ShowException(error);
    } catch (...) {
        application.ShowException(Exception(""));
    }
    return 0;
}
