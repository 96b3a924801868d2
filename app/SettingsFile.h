#pragma once

// Writing the settings file from the program itself (the Sources dialog, an imported OPML file)
// without losing what the user wrote there by hand: only the keys the program sets change, every
// other line (other keys, other groups, comments, quoting) stays as it was. Qt Core only.

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QSettings;

// A settings file written by hand stays small: a larger one is neither read nor rewritten.
inline constexpr qint64 MaxSettingsBytes = 1 << 20;

// What the settings file holds, read under MaxSettingsBytes. A UTF-8 byte-order mark, which some
// editors write first, is taken off the text and put back when the program rewrites the file.
struct SettingsText {
    enum class Outcome { Read, Missing, TooLarge, Unreadable };
    Outcome What = Outcome::Missing;
    QByteArray Text;     // without the mark
    bool Marked = false; // the file begins with the mark
};
// The file at path, which the caller has found to be a regular file when it exists.
SettingsText ReadSettingsText(const QString& path);

// `text` read as QSettings reads an INI file. QSettings reads only files: the text is handed to it
// in one that lives in memory, so that what it reads is what was checked.
std::unique_ptr<QSettings> ParsedSettings(const QByteArray& text);

// text (a settings file in QSettings' INI format) with key set to value in the [General] group:
// the key's first line there replaced, its later ones dropped, or the line added at the group's
// head, with a [General] line at the top of the file when it has none.
QByteArray WithGeneralValue(const QByteArray& text, const QString& key, const QString& value);

// The addresses as one Source value that QSettings reads back as the same list: separated by
// commas, an address holding a character the format reads specially in double quotes.
QString SourceListValue(const std::vector<std::string>& sources);

// What feed mode sets in the settings file: Source, Interval and Notify.
struct FeedSetup {
    std::vector<std::string> Sources; // absolute http or https URLs in ASCII, the user's order
    int IntervalMinutes = 1;
    bool Notify = false; // new headlines raise a desktop notification
    bool operator==(const FeedSetup&) const = default;
};

// Sets the setup's keys in the settings file at path, written whole or not at all (a full disk
// leaves it as it was); a missing file and its folder are created. Empty on success, else why it
// failed.
QString SaveFeedSetup(const QString& path, const FeedSetup& setup);
