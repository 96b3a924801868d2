/*
 * Reads, parses and rewrites the INI settings file. ReadSettingsText reads the bytes under a size
 * cap and takes off a byte-order mark. ParsedSettings hands those same bytes to QSettings through
 * an in-memory file. SaveFeedSetup reads the file, sets Source, Interval and Notify in turn with
 * WithGeneralValue, which edits the lines in place, puts the mark back and writes the file whole.
 */
#include "SettingsFile.h"

#include "Cp932Text.h"
#include "PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <sys/mman.h>
#include <unistd.h>

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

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
    // split on a trailing newline leaves an empty last piece, which is dropped so the join below
    // does not add a blank line.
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
            // generalHead is the index in kept just after the first [General] line, where a key
            // not found gets inserted.
            if (inGeneral && generalHead < 0)
                generalHead = kept.size() + 1;
        } else if (inGeneral && KeyOf(line) == keyBytes) {
            // A continued value spans several lines; all of them are skipped so that no part of
            // the old value stays.
            while (Continues(lines[n]) && n + 1 < lines.size())
                ++n;
            // The first place the key appears gets the new line; any later setting of it in
            // [General] is dropped.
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
    // The result always ends in exactly one newline.
    return kept.join('\n') + '\n';
}

QString SourceListValue(const std::vector<std::string>& sources) {
    QStringList values;
    for (const std::string& source : sources) {
        const QString address = QString::fromStdString(source);
        // Such an address is wrapped in double quotes, so that, for example, a URL holding a comma
        // stays one item when QSettings reads it back.
        const bool special = address.contains(u',') || address.contains(u';') ||
                             address.contains(u'"') || address.contains(u'\\') ||
                             address.contains(u'#') || address.startsWith(u'@');
        values << (special ? u'"' + address + u'"' : address);
    }
    return values.join(QStringLiteral(", "));
}

SettingsText ReadSettingsText(const QString& path) {
    SettingsText read;
    QFile file(path);
    // A missing file keeps the Missing outcome.
    if (!file.exists())
        return read;
    // This is set before opening, so an early return from here on reports the file as unreadable.
    read.What = SettingsText::Outcome::Unreadable;
    if (!file.open(QIODevice::ReadOnly))
        return read;
    // Reading one byte past the cap tells a file of exactly MaxSettingsBytes from a larger one
    // without reading the whole of it.
    read.Text = file.read(MaxSettingsBytes + 1);
    if (read.Text.size() > MaxSettingsBytes) {
        read.What = SettingsText::Outcome::TooLarge;
        read.Text.clear();
        return read;
    }
    read.Marked = read.Text.startsWith(ByteOrderMark);
    if (read.Marked)
        read.Text.remove(0, ByteOrderMark.size());
    read.What = SettingsText::Outcome::Read;
    return read;
}

std::unique_ptr<QSettings> ParsedSettings(const QByteArray& text) {
    // An anonymous file in memory, closed on exec.
    const int memory = ::memfd_create("marquel.conf", MFD_CLOEXEC);
    QFile file;
    // If the memory file cannot be made or filled, QSettings gets /dev/null and reads no keys.
    if (memory < 0 || !file.open(memory, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) ||
        file.write(text) != text.size() || !file.flush())
        return std::make_unique<QSettings>(QStringLiteral("/dev/null"), QSettings::IniFormat);
    // QSettings reads the whole file as it is made; the memory goes with the descriptor.
    return std::make_unique<QSettings>(QStringLiteral("/proc/self/fd/%1").arg(memory),
                                       QSettings::IniFormat);
}

QString SaveFeedSetup(const QString& path, const FeedSetup& setup) {
    SettingsText read;
    // A path that is no regular file, or that cannot be read or is too large, is refused before
    // anything is written, so its content stays.
    if (QFile::exists(path)) {
        if (QFileInfo(path).isFile())
            read = ReadSettingsText(path);
        if (read.What != SettingsText::Outcome::Read)
            return QCoreApplication::translate("SettingsFile", "%1 cannot be read").arg(path);
    }
    QByteArray text =
        WithGeneralValue(read.Text, QStringLiteral("Source"), SourceListValue(setup.Sources));
    text =
        WithGeneralValue(text, QStringLiteral("Interval"), QString::number(setup.IntervalMinutes));
    text = WithGeneralValue(text, QStringLiteral("Notify"),
                            setup.Notify ? QStringLiteral("true") : QStringLiteral("false"));
    if (read.Marked)
        text.prepend(ByteOrderMark);
    // The folder is created first for a file that does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::string why;
    if (!WriteFileWhole(QFile::encodeName(path).toStdString(), text.toStdString(), why))
        return QCoreApplication::translate("SettingsFile", "%1 cannot be written: %2")
            .arg(path, FromCp932(why));
    return {};
}
