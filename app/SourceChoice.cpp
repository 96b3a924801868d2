/*
 * Decides what one start of the program does from its arguments and the settings file: run with a
 * set of sources, print help, the version or an OPML export, refuse bad arguments, or fail on a
 * bad settings file. ChooseStart parses the options and hands off to FromSourceOptions,
 * FromSettingsFile or FromOpmlFile; Exported turns a run into printed OPML. The same URL check,
 * SourceUrls, with its removal of repeats and the MaxSourceCount limit, serves the command line,
 * the settings file and, through SourceList, sources handed over later. Messages that echo what
 * the user gave pass through EscapeControls.
 */
#include "SourceChoice.h"

#include "AnswerCap.h"
#include "FeedConfig.h"
#include "FeedText.h"
#include "HttpUrl.h"
#include "Opml.h"
#include "SettingsFile.h"
#include "SourceCacheFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

const QString ProgramName = QStringLiteral("marquel");

// Marked for translation here but translated only when shown. HelpText fills %1 with the
// compiled-in page, %2 with the settings file, %3 with MaxSourceCount and %4 with the cache
// folder.
const char* const Description = QT_TRANSLATE_NOOP(
    "SourceChoice",
    R"(Shows seven headlines in a small window that stays on top, refreshed every minute.

Without a source, the headlines come from the compiled-in page
%1. A source is an RSS or Atom feed, or a web page that names
its feed; with several sources (up to %3) the rows show the newest
headlines of them all, asked at once. A source that fails keeps its
last headlines; an error box comes only when every source failed.
Set them on the command line or in the
settings file %2; the command line wins:

  marquel --source https://news.example.jp/rss.xml
  marquel --source https://news.example.jp/rss.xml --source https://tech.example.jp/atom

or, in the settings file, several addresses separated by commas, an address
that holds a comma or a semicolon in double quotes:

  [General]
  Source=https://news.example.jp/rss.xml, "https://local.example.jp/feed?area=1,2"

A source is asked only as often as its server allows. What the server said
is kept in %4, one file per source; deleting it is always safe.
)");

// The descriptions are translated when an Options is made, and ChooseStart makes one for each
// call.
struct Options {
    QCommandLineOption Source{
        QStringLiteral("source"),
        QCoreApplication::translate("SourceChoice",
                                    "Read the headlines from <URL>, an http or https address of a "
                                    "feed or of a page that names one. Give it again for each "
                                    "further source."),
        QStringLiteral("URL")};
    QCommandLineOption ImportOpml{
        QStringLiteral("import-opml"),
        QCoreApplication::translate("SourceChoice",
                                    "Set the sources to the feeds that the OPML file <FILE> lists, "
                                    "in the settings file, and start."),
        QStringLiteral("FILE")};
    QCommandLineOption ExportOpml{
        QStringLiteral("export-opml"),
        QCoreApplication::translate("SourceChoice",
                                    "Write the set sources as OPML to standard output and end.")};
    // Both the short and the long name set the option.
    QCommandLineOption Help{{QStringLiteral("h"), QStringLiteral("help")},
                            QCoreApplication::translate("SourceChoice", "Show this help and end.")};
    QCommandLineOption Version{
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("SourceChoice", "Show the version and end.")};
};

// The URLs of texts in their order, a repeat left out; nothing when a text is no URL, and then
// badText is the first such text.
std::optional<std::vector<std::string>> SourceUrls(const QStringList& texts, QString& badText) {
    std::vector<std::string> urls;
    for (const QString& text : texts) {
        const std::optional<std::string> url = SourceUrl(text);
        if (!url) {
            badText = text;
            return std::nullopt;
        }
        if (std::find(urls.begin(), urls.end(), *url) == urls.end())
            urls.push_back(*url);
    }
    return urls;
}

// Fields that are not passed keep their StartChoice defaults.
StartChoice Choice(StartChoice::Action what, std::string text,
                   std::vector<std::string> sources = {}) {
    StartChoice choice;
    choice.What = what;
    choice.Text = std::move(text);
    choice.Sources = std::move(sources);
    return choice;
}

// Messages echo what the user gave, which may hold control characters.
StartChoice Refusal(const QString& message) {
    // Unlike FailedStart, the text is a finished line: program name, colon, message and newline.
    return Choice(
        StartChoice::Action::Refuse,
        (ProgramName + QStringLiteral(": ") + EscapeControls(message) + u'\n').toStdString());
}

// A failed start carries the bare message, with no prefix and no newline.
StartChoice FailedStart(const QString& message) {
    return Choice(StartChoice::Action::FailStart, EscapeControls(message).toStdString());
}

QString HelpText(const QCommandLineParser& parser, const QString& settingsFile) {
    // The slice below starts at the second newline, so the first two lines of Qt's generated help
    // go and its option list stays.
    const QString generated = parser.helpText();
    return QCoreApplication::translate(
               "SourceChoice",
               "Usage: marquel [--source URL]... | --import-opml FILE | --export-opml") +
           u'\n' +
           QCoreApplication::translate("SourceChoice", Description)
               .arg(QString::fromUtf8(PageUrl.data(), static_cast<qsizetype>(PageUrl.size())),
                    settingsFile, QString::number(MaxSourceCount), SourceCacheFolder()) +
           // Qt's own usage line is left out: it names no options of ours.
           generated.mid(generated.indexOf(u'\n', generated.indexOf(u'\n') + 1));
}

// What a settings file that is no regular file is, for the message; empty for a regular file (or a
// symbolic link to one). Opening a FIFO would wait for a writer forever, a device may never end.
QString NotARegularFile(const QString& settingsFile) {
    std::error_code error;
    // status follows symbolic links. A missing path or an error gives a type that falls to the
    // default case.
    switch (std::filesystem::status(settingsFile.toStdU16String(), error).type()) {
    case std::filesystem::file_type::regular:
        return {};
    case std::filesystem::file_type::directory:
        return QCoreApplication::translate("SourceChoice", "a folder");
    case std::filesystem::file_type::fifo:
        return QCoreApplication::translate("SourceChoice", "a FIFO (named pipe)");
    case std::filesystem::file_type::socket:
        return QCoreApplication::translate("SourceChoice", "a socket");
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return QCoreApplication::translate("SourceChoice", "a device");
    default:
        return QCoreApplication::translate("SourceChoice", "of an unknown kind");
    }
}

// What people write for yes in an INI file; anything else, and no value at all, is no.
bool IsTrue(const QString& value) {
    // Compared trimmed and without regard to case, so " Yes " is true and "y" is not.
    static const QStringList yes{QStringLiteral("true"), QStringLiteral("1"), QStringLiteral("yes"),
                                 QStringLiteral("on")};
    return yes.contains(value.trimmed(), Qt::CaseInsensitive);
}

// The Interval of the settings file in minutes; none when it is no whole number in bounds.
std::optional<int> IntervalOf(const QSettings& settings) {
    const QString text = settings.value(QStringLiteral("Interval")).toString().trimmed();
    // A missing or blank Interval gives the default, not none.
    if (text.isEmpty())
        return DefaultIntervalMinutes;
    bool number = false;
    const int minutes = text.toInt(&number);
    // For example "0", "1.5" or "ten" give none; toInt also fails on numbers outside int.
    if (!number || minutes < 1 || minutes > MaxIntervalMinutes)
        return std::nullopt;
    return minutes;
}

StartChoice FromSettingsFile(const QString& settingsFile) {
    // Without a file the start runs with no sources, and SourcesFromFile stays false.
    if (!QFileInfo::exists(settingsFile))
        return Choice(StartChoice::Action::Run, {});
    if (const QString what = NotARegularFile(settingsFile); !what.isEmpty())
        return FailedStart(QCoreApplication::translate(
                               "SourceChoice", "The settings file %1 is %2, not a regular file")
                               .arg(settingsFile, what));
    const SettingsText read = ReadSettingsText(settingsFile);
    // The cap is shown in KiB: 1 << 20 bytes is 1024 KiB.
    if (read.What == SettingsText::Outcome::TooLarge)
        return FailedStart(QCoreApplication::translate("SourceChoice",
                                                       "The settings file %1 is larger than %2 KiB")
                               .arg(settingsFile)
                               .arg(MaxSettingsBytes / 1024));
    if (read.What != SettingsText::Outcome::Read)
        return FailedStart(
            QCoreApplication::translate("SourceChoice", "The settings file %1 cannot be read")
                .arg(settingsFile));
    const std::unique_ptr<QSettings> parsed = ParsedSettings(read.Text);
    const QSettings& settings = *parsed;
    // A value with unquoted commas comes back as a list; an empty item (a trailing comma) is none.
    QStringList texts = settings.value(QStringLiteral("Source")).toStringList();
    texts.removeIf([](const QString& text) { return text.trimmed().isEmpty(); });
    // Any error that QSettings reports for the text fails the start, even when Source itself was
    // read.
    if (settings.status() != QSettings::NoError)
        return FailedStart(
            QCoreApplication::translate("SourceChoice", "The settings file %1 cannot be read")
                .arg(settingsFile));
    QString badText;
    const std::optional<std::vector<std::string>> sources = SourceUrls(texts, badText);
    // The hint about double quotes is added only when the value split into several items, where an
    // unquoted comma may have cut an address in two.
    if (!sources)
        return FailedStart(
            QCoreApplication::translate(
                "SourceChoice", "The Source \"%1\" in %2 is not an absolute http or https URL%3")
                .arg(badText, settingsFile,
                     texts.size() > 1
                         ? QCoreApplication::translate(
                               "SourceChoice",
                               " (an address that holds a comma is written in double quotes)")
                         : QString()));
    // The limit is checked after repeats are removed, so a repeated address does not count twice.
    if (sources->size() > MaxSourceCount)
        return FailedStart(
            QCoreApplication::translate(
                "SourceChoice", "The Source in %1 names %2 addresses; at most %3 can be set")
                .arg(settingsFile)
                .arg(sources->size())
                .arg(MaxSourceCount));
    const std::optional<int> interval = IntervalOf(settings);
    // A bad Interval fails the start only when sources are set; with none it falls back to the
    // default below.
    if (!interval && !sources->empty())
        return FailedStart(
            QCoreApplication::translate(
                "SourceChoice", "The Interval \"%1\" in %2 is not a number of minutes from 1 to %3")
                .arg(settings.value(QStringLiteral("Interval")).toString(), settingsFile)
                .arg(MaxIntervalMinutes));
    StartChoice choice = Choice(StartChoice::Action::Run, {}, *sources);
    choice.IntervalMinutes = interval.value_or(DefaultIntervalMinutes);
    choice.Notify = IsTrue(settings.value(QStringLiteral("Notify")).toString());
    // This is set whenever the file was read without error, even if it names no source.
    choice.SourcesFromFile = true;
    return choice;
}

bool HoldsPassword(const std::string& source) {
    // A source holds a password when removing it changes the text.
    return WithoutPassword(source) != source;
}

std::string Line(const QString& text) {
    return (ProgramName + QStringLiteral(": ") + text + u'\n').toStdString();
}

StartChoice FromSourceOptions(const QStringList& values) {
    QString badText;
    const std::optional<std::vector<std::string>> sources = SourceUrls(values, badText);
    // The command line is refused outright, where a bad settings file fails the start.
    if (!sources)
        return Refusal(
            QCoreApplication::translate("SourceChoice",
                                        "--source needs an absolute http or https URL, not '%1'.")
                .arg(badText));
    if (sources->size() > MaxSourceCount)
        return Refusal(
            QCoreApplication::translate("SourceChoice", "At most %1 sources can be set, not %2.")
                .arg(MaxSourceCount)
                .arg(sources->size()));
    StartChoice choice = Choice(StartChoice::Action::Run, {}, *sources);
    // The sources are still accepted; the warning travels with the choice for the caller to show.
    if (std::ranges::any_of(*sources, HoldsPassword))
        choice.Warning = Line(QCoreApplication::translate(
            "SourceChoice", "a password on the command line can be read by other users of this "
                            "computer while Marquel runs; ~/.netrc keeps it private."));
    return choice;
}

// Each kind of feed that was left out adds one line; the note is empty when nothing was left out.
QString ImportNote(const QString& path, const OpmlReading& reading) {
    QString note;
    if (reading.LeftOut > 0)
        note +=
            QCoreApplication::translate(
                "SourceChoice", "%1 lists %2 more feeds, left out: at most %3 sources can be set.")
                .arg(path)
                .arg(reading.LeftOut)
                .arg(MaxSourceCount) +
            u'\n';
    if (reading.NotWebUrls > 0)
        note += QCoreApplication::translate(
                    "SourceChoice", "%1 lists %2 addresses that are not http or https, left out.")
                    .arg(path)
                    .arg(reading.NotWebUrls) +
                u'\n';
    if (!reading.PrivateAddresses.empty())
        note +=
            path + QStringLiteral(": ") + PrivateAddressesLeftOut(reading.PrivateAddresses) + u'\n';
    return note;
}

StartChoice FromOpmlFile(const QString& path, const QString& settingsFile) {
    const OpmlReading reading = ReadOpmlFile(path);
    if (!reading.Error.isEmpty())
        return Refusal(reading.Error);
    // When every feed listed was private, the refusal names them instead of saying that none was
    // listed.
    if (reading.Sources.empty() && !reading.PrivateAddresses.empty())
        return Refusal(path + QStringLiteral(": ") +
                       PrivateAddressesLeftOut(reading.PrivateAddresses));
    if (reading.Sources.empty())
        return Refusal(
            QCoreApplication::translate("SourceChoice", "%1 lists no http or https feed.")
                .arg(path));
    // The settings file gives only Interval and Notify here; the OPML feeds replace its sources.
    // When reading it fails, the StartChoice defaults stay.
    const StartChoice settings = FromSettingsFile(settingsFile);
    StartChoice choice =
        Choice(StartChoice::Action::Run, ImportNote(EscapeControls(path), reading).toStdString(),
               reading.Sources);
    choice.IntervalMinutes = settings.IntervalMinutes;
    choice.Notify = settings.Notify;
    choice.SourcesFromFile = true;
    choice.ImportedOpml = true;
    return choice;
}

StartChoice Exported(const StartChoice& choice) {
    // A settings-file failure becomes a refusal, so it is reported as a finished line.
    if (choice.What == StartChoice::Action::FailStart)
        return Refusal(QString::fromStdString(choice.Text));
    // Print and Refuse choices pass through unchanged.
    if (choice.What != StartChoice::Action::Run)
        return choice;
    if (choice.Sources.empty())
        return Refusal(QCoreApplication::translate(
            "SourceChoice", "No source is set: there is nothing to export."));
    bool passwordLeftOut = false;
    // No titles are known at start, so every outline is written without one.
    StartChoice exported = Choice(StartChoice::Action::Print,
                                  ExportedOpml(choice.Sources, {}, passwordLeftOut).toStdString());
    // The command line's password warning is kept, and the export's own warning is added after it.
    exported.Warning = choice.Warning;
    if (passwordLeftOut)
        exported.Warning += Line(QCoreApplication::translate(
            "SourceChoice", "passwords are left out of the export; ~/.netrc can hold them."));
    return exported;
}

} // namespace

StartChoice ChooseStart(const QStringList& arguments, const QString& settingsFile) {
    const Options options;
    QCommandLineParser parser;
    parser.addOptions(
        {options.Source, options.ImportOpml, options.ExportOpml, options.Help, options.Version});
    // An unknown option or a missing value gives Qt's error text as the refusal.
    if (!parser.parse(arguments))
        return Refusal(parser.errorText());
    // Help comes before version, and both before any other check, even of a bad --source.
    if (parser.isSet(options.Help))
        return Choice(StartChoice::Action::Print, HelpText(parser, settingsFile).toStdString());
    // MARQUEL_VERSION joins the literal at compile time.
    if (parser.isSet(options.Version))
        return Choice(StartChoice::Action::Print, "marquel " MARQUEL_VERSION "\n");
    if (!parser.positionalArguments().isEmpty())
        return Refusal(QCoreApplication::translate("SourceChoice", "Unexpected argument '%1'.")
                           .arg(parser.positionalArguments().first()));
    // An import replaces the sources, so it cannot be mixed with sources or an export.
    if (parser.isSet(options.ImportOpml) &&
        (parser.isSet(options.Source) || parser.isSet(options.ExportOpml)))
        return Refusal(QCoreApplication::translate(
            "SourceChoice", "--import-opml goes alone, without --source or --export-opml."));
    if (parser.isSet(options.ImportOpml))
        return FromOpmlFile(parser.value(options.ImportOpml), settingsFile);
    // With --export-opml, --source exports the command-line sources; without it, the settings
    // file's sources are exported.
    const StartChoice choice = parser.isSet(options.Source)
                                   ? FromSourceOptions(parser.values(options.Source))
                                   : FromSettingsFile(settingsFile);
    return parser.isSet(options.ExportOpml) ? Exported(choice) : choice;
}

std::optional<std::string> SourceUrl(const QString& text) {
    // Spaces around the text are trimmed before WebUrl checks it.
    return WebUrl(QUrl(text.trimmed()));
}

std::optional<std::vector<std::string>> SourceList(const QStringList& texts, QString& why) {
    QString badText;
    std::optional<std::vector<std::string>> sources = SourceUrls(texts, badText);
    // why is set only on a failure; the result depends on why being empty, so the caller passes it
    // in empty.
    if (!sources)
        why =
            QCoreApplication::translate("SourceChoice", "'%1' is not an absolute http or https URL")
                .arg(EscapeControls(badText));
    else if (sources->size() > MaxSourceCount)
        why = QCoreApplication::translate("SourceChoice", "at most %1 sources can be set, not %2")
                  .arg(MaxSourceCount)
                  .arg(sources->size());
    return why.isEmpty() ? sources : std::nullopt;
}

StartChoice ReadSettingsFile(const QString& settingsFile) {
    return FromSettingsFile(settingsFile);
}

OpmlReading ReadOpmlFile(const QString& path) {
    // One byte more than the OPML reader takes, so that it can tell a file that is too large.
    constexpr qint64 maxBytes = qint64(MaxAnswerBytes) + 1;
    OpmlReading refused;
    // A path that is no regular file is refused before it is opened.
    if (const QString what = NotARegularFile(path); !what.isEmpty()) {
        refused.Error = QCoreApplication::translate("SourceChoice", "%1 is %2, not an OPML file.")
                            .arg(path, what);
        return refused;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refused.Error = QCoreApplication::translate("SourceChoice", "%1 cannot be read: %2")
                            .arg(path, file.errorString());
        return refused;
    }
    // ReadOpml gets at most maxBytes bytes together with the limit on sources.
    OpmlReading reading = ReadOpml(file.read(maxBytes).toStdString(), MaxSourceCount);
    // Errors from the reader get the path as a prefix; the errors above already name it.
    if (!reading.Error.isEmpty())
        reading.Error = path + QStringLiteral(": ") + reading.Error;
    return reading;
}

QString PrivateAddressesLeftOut(const std::vector<std::string>& addresses) {
    constexpr qsizetype namedAtMost = 3;
    if (addresses.empty())
        return {};
    QStringList named;
    for (const std::string& address : addresses) {
        // At most three addresses are named, then an ellipsis: five addresses give "a, b, c, …"
        // with 5 as the %n count; exactly three give no ellipsis.
        if (named.size() == namedAtMost) {
            named << QStringLiteral("…");
            break;
        }
        named << EscapeControls(QString::fromStdString(address));
    }
    // Counted apart from the call: lupdate's parser never ends on a template inside it.
    const auto count = int(addresses.size());
    return QCoreApplication::translate(
               "SourceChoice",
               "%n address(es) on this machine or a private network left out (%1): a file's "
               "sources are kept to public hosts; add such a source yourself to use it.",
               nullptr, count)
        .arg(named.join(QStringLiteral(", ")));
}

QByteArray ExportedOpml(const std::vector<std::string>& sources, const std::vector<QString>& titles,
                        bool& passwordLeftOut) {
    // Each address is written without its password, and passwordLeftOut tells whether any had one.
    // Titles pair with sources by index; a missing title is left empty.
    std::vector<OpmlFeed> feeds;
    passwordLeftOut = false;
    for (std::size_t n = 0; n < sources.size(); ++n) {
        passwordLeftOut = passwordLeftOut || HoldsPassword(sources[n]);
        feeds.push_back({WithoutPassword(sources[n]), n < titles.size() ? titles[n] : QString()});
    }
    return WriteOpml(feeds);
}

QString SettingsFilePath() {
    // The user's writable config location with marquel/marquel.conf appended, for example
    // ~/.config/marquel/marquel.conf when that location is ~/.config.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/marquel/marquel.conf");
}
