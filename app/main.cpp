#include "SourceChoice.h"
#include "Unit1.h"

#include <cstdio>

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int n = 0; n < argc; ++n)
        arguments << QString::fromLocal8Bit(argv[n]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    // Decided before the application object exists: --help and --version need no display.
    const StartChoice choice = ChooseStart(ArgumentsOf(argc, argv), SettingsFilePath());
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
    if (application.ActivateRunningInstance())
        return 0;
    try {
        if (choice.What == StartChoice::Action::FailStart)
            throw Exception(choice.Text);
        application.CreateForm(Form1, choice.Sources, choice.Notify);
        application.Run();
    } catch (const Exception& error) {
        application.ShowException(error);
    } catch (...) {
        application.ShowException(Exception(""));
    }
    return 0;
}
