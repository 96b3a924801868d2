#include "SourceChoice.h"

#include "FeedConfig.h"
#include "FeedText.h"
#include "SourceCacheFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

const QString ProgramName = QStringLiteral("marquel");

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

struct Options {
    QCommandLineOption Source{
        QStringLiteral("source"),
        QCoreApplication::translate("SourceChoice",
                                    "Read the headlines from <URL>, an http or https address of a "
                                    "feed or of a page that names one. Give it again for each "
                                    "further source."),
        QStringLiteral("URL")};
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
        const std::optional<std::string> url = WebUrl(QUrl(text.trimmed()));
        if (!url) {
            badText = text;
            return std::nullopt;
        }
        if (std::find(urls.begin(), urls.end(), *url) == urls.end())
            urls.push_back(*url);
    }
    return urls;
}

StartChoice Choice(StartChoice::Action what, std::string text,
                   std::vector<std::string> sources = {}) {
    return StartChoice{what, std::move(text), std::move(sources)};
}

// Messages echo what the user gave, which may hold control characters.
StartChoice Refusal(const QString& message) {
    return Choice(
        StartChoice::Action::Refuse,
        (ProgramName + QStringLiteral(": ") + EscapeControls(message) + u'\n').toStdString());
}

StartChoice FailedStart(const QString& message) {
    return Choice(StartChoice::Action::FailStart, ToCp932(EscapeControls(message)));
}

QString HelpText(const QCommandLineParser& parser, const QString& settingsFile) {
    const QString generated = parser.helpText();
    return QCoreApplication::translate("SourceChoice", "Usage: marquel [--source URL]...") + u'\n' +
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

StartChoice FromSettingsFile(const QString& settingsFile) {
    if (!QFileInfo::exists(settingsFile))
        return Choice(StartChoice::Action::Run, {});
    if (const QString what = NotARegularFile(settingsFile); !what.isEmpty())
        return FailedStart(QCoreApplication::translate(
                               "SourceChoice", "The settings file %1 is %2, not a regular file")
                               .arg(settingsFile, what));
    const QSettings settings(settingsFile, QSettings::IniFormat);
    // A value with unquoted commas comes back as a list; an empty item (a trailing comma) is none.
    QStringList texts = settings.value(QStringLiteral("Source")).toStringList();
    texts.removeIf([](const QString& text) { return text.trimmed().isEmpty(); });
    if (settings.status() != QSettings::NoError)
        return FailedStart(
            QCoreApplication::translate("SourceChoice", "The settings file %1 cannot be read")
                .arg(settingsFile));
    QString badText;
    const std::optional<std::vector<std::string>> sources = SourceUrls(texts, badText);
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
    if (sources->size() > MaxSourceCount)
        return FailedStart(
            QCoreApplication::translate(
                "SourceChoice", "The Source in %1 names %2 addresses; at most %3 can be set")
                .arg(settingsFile)
                .arg(sources->size())
                .arg(MaxSourceCount));
    return Choice(StartChoice::Action::Run, {}, *sources);
}

} // namespace

StartChoice ChooseStart(const QStringList& arguments, const QString& settingsFile) {
    const Options options;
    QCommandLineParser parser;
    parser.addOptions({options.Source, options.Help, options.Version});
    if (!parser.parse(arguments))
        return Refusal(parser.errorText());
    if (parser.isSet(options.Help))
        return Choice(StartChoice::Action::Print, HelpText(parser, settingsFile).toStdString());
    if (parser.isSet(options.Version))
        return Choice(StartChoice::Action::Print, "marquel " MARQUEL_VERSION "\n");
    if (!parser.positionalArguments().isEmpty())
        return Refusal(QCoreApplication::translate("SourceChoice", "Unexpected argument '%1'.")
                           .arg(parser.positionalArguments().first()));
    if (!parser.isSet(options.Source))
        return FromSettingsFile(settingsFile);
    QString badText;
    const std::optional<std::vector<std::string>> sources =
        SourceUrls(parser.values(options.Source), badText);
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
    return Choice(StartChoice::Action::Run, {}, *sources);
}

QString SettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/marquel/marquel.conf");
}
