/*
 * Builds the tooltip of a headline row: the title, then one line joining the new mark, the source
 * name and the age with middle dots.
 */
#include "RowHints.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QUrl>

namespace {

// Looks text up in the RowHint context; count picks the plural form for %n, and -1 means no
// plural.
QString Tr(const char* text, int count = -1) {
    return QCoreApplication::translate("RowHint", text, nullptr, count);
}

} // namespace

// A feed without a title is named by the host of its address.
QString SourceName(const std::string& feedTitle, const std::string& address) {
    if (!feedTitle.empty())
        return QString::fromStdString(feedTitle);
    return QUrl(QString::fromStdString(address)).host();
}

QString AgeText(ItemTime date, std::chrono::sys_seconds now) {
    using namespace std::chrono;
    if (!date)
        return {};
    // A date in the future counts as an age of zero.
    const seconds age = std::max(now - *date, seconds(0));
    // Ages under a day are shown relative and rounded down: 59 s is just now, 90 min is 1 h ago.
    // Older dates show the local short date.
    if (age < minutes(1))
        return Tr("just now");
    if (age < hours(1))
        return Tr("%n min ago", int(duration_cast<minutes>(age).count()));
    if (age < hours(24))
        return Tr("%n h ago", int(duration_cast<hours>(age).count()));
    const QDateTime local =
        QDateTime::fromSecsSinceEpoch(date->time_since_epoch().count(), Qt::UTC).toLocalTime();
    return QLocale().toString(local.date(), QLocale::ShortFormat);
}

QString RowHint(const RowFacts& row, std::chrono::sys_seconds now) {
    if (row.Title.isEmpty())
        return {};
    QStringList about;
    if (row.New)
        about << Tr("New");
    if (!row.Source.isEmpty())
        about << row.Source;
    if (const QString age = AgeText(row.Date, now); !age.isEmpty())
        about << age;
    // Without any facts only the title shows, with no second line.
    return about.isEmpty() ? row.Title : row.Title + u'\n' + about.join(QStringLiteral(" · "));
}
