#include "SourceChoice.h"

#include "FeedConfig.h"
#include "FeedText.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <filesystem>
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
                    settingsFile) +
           generated.mid(generated.indexOf(QLatin1String("\nOptions:")));
}

// What a settings file that is no regular file is, for the message; empty for a regular file (or a
// symbolic link to one). Opening a FIFO would wait for a writer forever, a device may never end.
QString NotARegularFile(const QString& settingsFile) {
    std::error_code error;
    switch (std::filesystem::status(settingsFile.toStdString(), error).type()) {
    case std::filesystem::file_type::regular:
        return {};
    case std::filesystem::file_type::directory:
        return QStringLiteral("a folder");
    case std::filesystem::file_type::fifo:
        return QStringLiteral("a FIFO (named pipe)");
    case std::filesystem::file_type::socket:
        return QStringLiteral("a socket");
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return QStringLiteral("a device");
    default:
        return QStringLiteral("of an unknown kind");
    }
}

StartChoice FromSettingsFile(const QString& settingsFile) {
    if (!QFileInfo::exists(settingsFile))
        return Choice(StartChoice::Action::Run, {});
    const QString printableFile = EscapeControls(settingsFile);
    if (const QString what = NotARegularFile(settingsFile); !what.isEmpty())
        return Choice(StartChoice::Action::FailStart,
                      ToCp932(QStringLiteral("The settings file %1 is %2, not a regular file")
                                  .arg(printableFile, what)));
    const QSettings settings(settingsFile, QSettings::IniFormat);
    // An unquoted value with commas comes back as a list.
    const QString value = settings.value(QStringLiteral("Source")).toStringList().join(u',');
    if (settings.status() != QSettings::NoError)
        return Choice(
            StartChoice::Action::FailStart,
            ToCp932(QStringLiteral("The settings file %1 cannot be read").arg(printableFile)));
    if (value.trimmed().isEmpty())
        return Choice(StartChoice::Action::Run, {});
    if (const std::optional<std::string> source = SourceUrl(value))
        return Choice(StartChoice::Action::Run, {}, *source);
    return Choice(
        StartChoice::Action::FailStart,
        ToCp932(QStringLiteral("The Source \"%1\" in %2 is not an absolute http or https URL")
                    .arg(EscapeControls(value), printableFile)));
}

} // namespace

StartChoice ChooseStart(const QStringList& arguments, const QString& settingsFile) {
    const Options options;
    QCommandLineParser parser;
    parser.addOptions({options.Source, options.Help, options.Version});
    if (!parser.parse(arguments))
        return Choice(StartChoice::Action::Refuse, (ProgramName + QStringLiteral(": ") +
                                                    EscapeControls(parser.errorText()) + u'\n')
                                                       .toStdString());
    if (parser.isSet(options.Help))
        return Choice(StartChoice::Action::Print, HelpText(parser, settingsFile).toStdString());
    if (parser.isSet(options.Version))
        return Choice(StartChoice::Action::Print, "marquel " MARQUEL_VERSION "\n");
    if (!parser.positionalArguments().isEmpty())
        return Choice(StartChoice::Action::Refuse,
                      (ProgramName + QStringLiteral(": Unexpected argument '%1'.\n")
                                         .arg(EscapeControls(parser.positionalArguments().first())))
                          .toStdString());
    if (!parser.isSet(options.Source))
        return FromSettingsFile(settingsFile);
    const QString value = parser.values(options.Source).last();
    if (const std::optional<std::string> source = SourceUrl(value))
        return Choice(StartChoice::Action::Run, {}, *source);
    return Choice(
        StartChoice::Action::Refuse,
        (ProgramName + QStringLiteral(": --source needs an absolute http or https URL, not '%1'.\n")
                           .arg(EscapeControls(value)))
            .toStdString());
}

QString SettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/marquel/marquel.conf");
}
