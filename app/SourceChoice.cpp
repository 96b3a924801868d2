#include "SourceChoice.h"

#include "FeedConfig.h"
#include "FeedText.h"
#include "SourceCacheFile.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <optional>

namespace {

const QString ProgramName = QStringLiteral("marquel");

const char* const Description =
    R"(Shows seven headlines in a small window that stays on top, refreshed every minute.

Without a source, the headlines come from the compiled-in page
%1. A source is an RSS or Atom feed, or a web page that names
its feed. Set it on the command line or in the settings file
%2; the command line wins:

  marquel --source https://news.example.jp/rss.xml

or, in the settings file:

  [General]
  Source=https://news.example.jp/rss.xml

A source is asked only as often as its server allows. What the server said
is kept in %3, one file per source; deleting it is always safe.
)";

struct Options {
    QCommandLineOption Source{QStringLiteral("source"),
                              QStringLiteral("Read the headlines from <URL>, an http or https "
                                             "address of a feed or of a page that names one."),
                              QStringLiteral("URL")};
    QCommandLineOption Help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and end.")};
    QCommandLineOption Version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and end.")};
};

// The URL in ASCII when text is an absolute http or https URL with a host; nothing otherwise.
std::optional<std::string> SourceUrl(const QString& text) {
    const QUrl url(text.trimmed());
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return std::nullopt;
    return url.toEncoded().toStdString();
}

StartChoice Choice(StartChoice::Action what, std::string text, std::string source = {}) {
    return StartChoice{what, std::move(text), std::move(source)};
}

QString HelpText(const QCommandLineParser& parser, const QString& settingsFile) {
    const QString generated = parser.helpText();
    return QStringLiteral("Usage: marquel [--source URL]\n") +
           QString::fromUtf8(Description)
               .arg(QString::fromUtf8(PageUrl.data(), static_cast<qsizetype>(PageUrl.size())),
                    settingsFile, SourceCacheFolder()) +
           generated.mid(generated.indexOf(QLatin1String("\nOptions:")));
}

StartChoice FromSettingsFile(const QString& settingsFile) {
    if (!QFileInfo::exists(settingsFile))
        return Choice(StartChoice::Action::Run, {});
    const QSettings settings(settingsFile, QSettings::IniFormat);
    // An unquoted value with commas comes back as a list.
    const QString value = settings.value(QStringLiteral("Source")).toStringList().join(u',');
    if (settings.status() != QSettings::NoError)
        return Choice(
            StartChoice::Action::FailStart,
            ToCp932(QStringLiteral("The settings file %1 cannot be read").arg(settingsFile)));
    if (value.trimmed().isEmpty())
        return Choice(StartChoice::Action::Run, {});
    if (const std::optional<std::string> source = SourceUrl(value))
        return Choice(StartChoice::Action::Run, {}, *source);
    return Choice(
        StartChoice::Action::FailStart,
        ToCp932(QStringLiteral("The Source \"%1\" in %2 is not an absolute http or https URL")
                    .arg(value, settingsFile)));
}

} // namespace

StartChoice ChooseStart(const QStringList& arguments, const QString& settingsFile) {
    const Options options;
    QCommandLineParser parser;
    parser.addOptions({options.Source, options.Help, options.Version});
    if (!parser.parse(arguments))
        return Choice(
            StartChoice::Action::Refuse,
            (ProgramName + QStringLiteral(": ") + parser.errorText() + u'\n').toStdString());
    if (parser.isSet(options.Help))
        return Choice(StartChoice::Action::Print, HelpText(parser, settingsFile).toStdString());
    if (parser.isSet(options.Version))
        return Choice(StartChoice::Action::Print, "marquel " MARQUEL_VERSION "\n");
    if (!parser.positionalArguments().isEmpty())
        return Choice(StartChoice::Action::Refuse,
                      (ProgramName + QStringLiteral(": Unexpected argument '%1'.\n")
                                         .arg(parser.positionalArguments().first()))
                          .toStdString());
    if (!parser.isSet(options.Source))
        return FromSettingsFile(settingsFile);
    const QString value = parser.values(options.Source).last();
    if (const std::optional<std::string> source = SourceUrl(value))
        return Choice(StartChoice::Action::Run, {}, *source);
    return Choice(
        StartChoice::Action::Refuse,
        (ProgramName +
         QStringLiteral(": --source needs an absolute http or https URL, not '%1'.\n").arg(value))
            .toStdString());
}

QString SettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/marquel/marquel.conf");
}
