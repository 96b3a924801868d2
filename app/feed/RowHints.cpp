/*
 * SourceName names a source, AgeText phrases an item's age against a given now, and RowHint joins
 * the title with New, the source and that age into a two-line text.
 */
#include "RowHints.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QUrl>

QString SourceName(const std::string& feedTitle, const std::string& address) {
    if (!feedTitle.empty())
        return QString::fromStdString(feedTitle);
    // With no feed title, the address's host names the source; an address without a host gives an
    // empty name.
    return QUrl(QString::fromStdString(address)).host();
}

QString AgeText(ItemTime date, std::chrono::sys_seconds now) {
    using namespace std::chrono;
    if (!date)
        return {};
    const seconds age = std::max(now - *date, seconds(0));
    // Counted apart from the calls: lupdate's parser never ends on a template inside them.
    const auto minutesAgo = int(duration_cast<minutes>(age).count());
    // Whole units, cut down: an age of 3599 s reads 59 min, and 7199 s reads 1 h.
    const auto hoursAgo = int(duration_cast<hours>(age).count());
    if (age < minutes(1))
        return QCoreApplication::translate("RowHint", "just now");
    if (age < hours(1))
        return QCoreApplication::translate("RowHint", "%n min ago", nullptr, minutesAgo);
    if (age < hours(24))
        return QCoreApplication::translate("RowHint", "%n h ago", nullptr, hoursAgo);
    // From a day on, the item's UTC seconds are shown as a local calendar date, which can differ
    // from the UTC day.
    const QDateTime local =
        QDateTime::fromSecsSinceEpoch(date->time_since_epoch().count(), Qt::UTC).toLocalTime();
    return QLocale().toString(local.date(), QLocale::ShortFormat);
}

QString RowHint(const RowFacts& row, std::chrono::sys_seconds now) {
    if (row.Title.isEmpty())
        return {};
    QStringList about;
    if (row.New)
        about << QCoreApplication::translate("RowHint", "New");
    if (!row.Source.isEmpty())
        about << row.Source;
    if (const QString age = AgeText(row.Date, now); !age.isEmpty())
        about << age;
    // With nothing to add, the hint is the title alone, with no second line.
    return about.isEmpty() ? row.Title : row.Title + u'\n' + about.join(QStringLiteral(" · "));
}
