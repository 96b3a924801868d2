#include "ItemDate.h"

#include "HttpDate.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

// The longest RFC 822 date with a day name and a long zone name is about 40 characters; anything
// much longer is not a date, and the parser need not walk it.
constexpr qsizetype MaxDateLength = 64;

ItemTime Seconds(std::int64_t secondsSinceEpoch) {
    return std::chrono::sys_seconds{std::chrono::seconds{secondsSinceEpoch}};
}

ItemTime WithinItemYears(ItemTime time) {
    return time && IsWithinItemYears(*time) ? time : std::nullopt;
}

bool IsIsoForm(const QString& text) {
    return text.size() > 4 && text[4] == u'-' && text[0].isDigit() && text[1].isDigit() &&
           text[2].isDigit() && text[3].isDigit();
}

// Qt reads a date-time without a zone as local time; the feed's readers are anywhere, so no
// reader's zone can be meant, and UTC at least orders alike on every machine.
ItemTime IsoDate(const QString& text) {
    constexpr qsizetype DateAloneLength = 10; // 2026-12-12
    QDateTime date;
    if (text.size() == DateAloneLength)
        date = QDate::fromString(text, Qt::ISODate).startOfDay(QTimeZone::utc());
    else
        date = QDateTime::fromString(text + u'Z', Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(text, Qt::ISODateWithMs);
    return date.isValid() ? Seconds(date.toSecsSinceEpoch()) : std::nullopt;
}

} // namespace

ItemTime ParseItemDate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > MaxDateLength)
        return std::nullopt;
    // Qt's RFC 2822 reader refuses zone names, two-digit years and a wrong day name, all common
    // in feeds.
    return WithinItemYears(IsIsoForm(trimmed) ? IsoDate(trimmed)
                                              : ParseHttpDate(trimmed.toLatin1().toStdString()));
}
