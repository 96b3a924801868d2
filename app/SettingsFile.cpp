#include "SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

// A settings file written by hand stays small; anything larger is not one to rewrite.
constexpr qint64 MaxSettingsBytes = 1 << 20;

bool IsGroupLine(const QByteArray& line) {
    return line.trimmed().startsWith('[');
}

bool IsGeneralGroup(const QByteArray& line) {
    return line.trimmed() == "[General]";
}

// The key a line sets; empty for a comment, a group or a line without "=".
QByteArray KeyOf(const QByteArray& line) {
    const QByteArray trimmed = line.trimmed();
    if (trimmed.startsWith(';') || trimmed.startsWith('#') || trimmed.startsWith('['))
        return {};
    const qsizetype equals = trimmed.indexOf('=');
    return equals < 0 ? QByteArray() : trimmed.left(equals).trimmed();
}

// A value whose line ends in a backslash goes on in the next line.
bool Continues(const QByteArray& line) {
    return line.trimmed().endsWith('\\');
}

} // namespace

QByteArray WithGeneralValue(const QByteArray& text, const QString& key, const QString& value) {
    const QByteArray keyBytes = key.toUtf8();
    const QByteArray setting = keyBytes + '=' + value.toUtf8();
    QList<QByteArray> lines = text.isEmpty() ? QList<QByteArray>() : text.split('\n');
    if (text.endsWith('\n'))
        lines.removeLast();
    QList<QByteArray> kept;
    bool inGeneral = true; // keys before any group belong to [General]
    bool written = false;
    qsizetype generalHead = -1;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray& line = lines[n];
        if (IsGroupLine(line)) {
            inGeneral = IsGeneralGroup(line);
            if (inGeneral && generalHead < 0)
                generalHead = kept.size() + 1;
        } else if (inGeneral && KeyOf(line) == keyBytes) {
            while (Continues(lines[n]) && n + 1 < lines.size())
                ++n;
            if (!written)
                kept << setting;
            written = true;
            continue;
        }
        kept << line;
    }
    if (!written && generalHead >= 0)
        kept.insert(generalHead, setting);
    else if (!written)
        kept = QList<QByteArray>{"[General]", setting} + kept;
    return kept.join('\n') + '\n';
}

QString SourceListValue(const std::vector<std::string>& sources) {
    QStringList values;
    for (const std::string& source : sources) {
        const QString address = QString::fromStdString(source);
        const bool special = address.contains(u',') || address.contains(u';') ||
                             address.contains(u'"') || address.contains(u'\\') ||
                             address.contains(u'#') || address.startsWith(u'@');
        values << (special ? u'"' + address + u'"' : address);
    }
    return values.join(QStringLiteral(", "));
}

QString SaveFeedSetup(const QString& path, const FeedSetup& setup) {
    QByteArray text;
    if (QFile file(path); file.exists()) {
        if (!QFileInfo(path).isFile() || file.size() > MaxSettingsBytes ||
            !file.open(QIODevice::ReadOnly))
            return QCoreApplication::translate("SettingsFile", "%1 cannot be read").arg(path);
        text = file.read(MaxSettingsBytes);
    }
    text = WithGeneralValue(text, QStringLiteral("Source"), SourceListValue(setup.Sources));
    text =
        WithGeneralValue(text, QStringLiteral("Interval"), QString::number(setup.IntervalMinutes));
    text = WithGeneralValue(text, QStringLiteral("Notify"),
                            setup.Notify ? QStringLiteral("true") : QStringLiteral("false"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return QCoreApplication::translate("SettingsFile", "%1 cannot be written: %2")
            .arg(path, file.errorString());
    return {};
}
