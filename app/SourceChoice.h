#pragma once

// Where the headlines come from, decided once at start from the command line and the settings
// file. Qt Core only, so the decision is tested without a window.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <string>
#include <vector>

struct StartChoice {
    enum class Action {
        Run,       // start the window with Sources, none for the compiled-in page
        Print,     // print Text to stdout and end with exit code 0 (--help, --version)
        Refuse,    // print Text (one line) to stderr and end with exit code 1
        FailStart, // a failed start: one error box with Text (code page 932), exit code 0
    };
    Action What = Action::Run;
    std::string Text;
    std::vector<std::string> Sources; // absolute http or https URLs in ASCII, the user's order
    bool Notify = false;              // new headlines raise a desktop notification
};

// More sources than this are refused: each is fetched at every refresh.
inline constexpr std::size_t MaxSourceCount = 16;

// The decision for the program's arguments (its own name first) and the settings file at
// settingsFile, which may be missing. --help and --version win over everything; a --source on
// the command line wins over the file, which is then not read. Every --source counts, in their
// order, as do the addresses of the file's Source list; an address given twice counts once.
StartChoice ChooseStart(const QStringList& arguments, const QString& settingsFile);

// $XDG_CONFIG_HOME/marquel/marquel.conf, ~/.config/marquel/marquel.conf when that is not set.
QString SettingsFilePath();
