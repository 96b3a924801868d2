#pragma once

// Where the headlines come from, decided once at start from the command line and the settings
// file. Qt Core only, so the decision is tested without a window.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

inline constexpr int DefaultIntervalMinutes = 1;
inline constexpr int MaxIntervalMinutes = 1440;

struct StartChoice {
    enum class Action {
        Run,       // start the window with Sources, none for the compiled-in page
        Print,     // print Text to stdout and end with exit code 0 (--help, --version)
        Refuse,    // print Text (one line) to stderr and end with exit code 1
        FailStart, // a failed start: one error box with Text, exit code 0
    };
    Action What = Action::Run;
    std::string Text;
    // Said on stderr first whatever the action, in whole lines: what the user should know of
    // how a login they gave is kept.
    std::string Warning;
    std::vector<std::string> Sources; // absolute http or https URLs in ASCII, the user's order
    bool Notify = false;              // new headlines raise a desktop notification
    // How many refresh intervals (minutes in the shipped program) pass between two refreshes of
    // the sources; the settings file's Interval, which page mode never reads.
    int IntervalMinutes = DefaultIntervalMinutes;
    // True when Sources came from the settings file, false from the command line.
    bool SourcesFromFile = false;
    // The sources come from an OPML file and go into the settings file before the start; Text
    // then says what of the file was left out, if anything.
    bool ImportedOpml = false;
};

// More sources than this are refused: each is fetched at every refresh.
inline constexpr std::size_t MaxSourceCount = 16;

// The decision for the program's arguments (its own name first) and the settings file at
// settingsFile, which may be missing. --help and --version win over everything; a --source on
// the command line wins over the file, which is then not read. Every --source counts, in their
// order, as do the addresses of the file's Source list; an address given twice counts once.
StartChoice ChooseStart(const QStringList& arguments, const QString& settingsFile);

// text as a source's address: an absolute http or https URL in ASCII; none for anything else.
std::optional<std::string> SourceUrl(const QString& text);

// The addresses of texts by the rules of --source: each a SourceUrl, in order, a repeat counted
// once, at most MaxSourceCount. Nothing when a rule is broken, and then why says which.
std::optional<std::vector<std::string>> SourceList(const QStringList& texts, QString& why);

// What the settings file at settingsFile sets, by the rules of ChooseStart: Run with its sources
// (none when it sets none or is missing), or FailStart saying what is wrong with it.
StartChoice ReadSettingsFile(const QString& settingsFile);

struct OpmlReading;

// The sources the OPML file at path lists, at most MaxSourceCount; an Error naming the file when
// it is no regular file (a FIFO would hold the reading), cannot be read or is no OPML.
OpmlReading ReadOpmlFile(const QString& path);

// The sentence saying that these addresses of a file were left out, naming a few of them; empty
// for none.
QString PrivateAddressesLeftOut(const std::vector<std::string>& addresses);

// The sources as an OPML document, never with a password; passwordLeftOut says whether one was.
QByteArray ExportedOpml(const std::vector<std::string>& sources, const std::vector<QString>& titles,
                        bool& passwordLeftOut);

// $XDG_CONFIG_HOME/marquel/marquel.conf, ~/.config/marquel/marquel.conf when that is not set.
QString SettingsFilePath();
