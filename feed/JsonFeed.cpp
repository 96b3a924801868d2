#include "JsonFeed.h"

#include "FeedText.h"
#include "ItemDate.h"
#include "ReadingCaps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

SourceReading Failure(const QString& message) {
    SourceReading reading;
    reading.What = SourceReading::Kind::Failure;
    reading.Message = ToCp932(message);
    return reading;
}

// Qt's parser builds the whole tree, deeper than any feed nests before it could refuse.
bool NestsDeeperThan(std::string_view json, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t at = 0; at < json.size(); ++at) {
        const char c = json[at];
        if (inString && c == '\\')
            ++at;
        else if (c == '"')
            inString = !inString;
        else if (!inString && (c == '{' || c == '['))
            depth += 1;
        else if (!inString && (c == '}' || c == ']'))
            depth -= 1;
        if (depth > limit)
            return true;
    }
    return false;
}

bool NamesJsonFeed(const QJsonObject& feed) {
    return feed.value(QLatin1String("version"))
        .toString()
        .contains(QLatin1String("jsonfeed.org/version/"));
}

QString StringField(const QJsonObject& item, const char* name) {
    return item.value(QLatin1String(name)).toString();
}

// What XML could not carry cannot reach a row from JSON either.
QString WithoutControls(QString text) {
    text.removeIf([](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == u'\uFFFE' ||
               c == u'\uFFFF';
    });
    return text;
}

QString ItemTitle(const QJsonObject& item) {
    QString title = StringField(item, "title");
    if (title.trimmed().isEmpty())
        title = StringField(item, "content_text").trimmed().section(u'\n', 0, 0);
    title.truncate(MaxFieldSize);
    return WithoutControls(title);
}

std::string ItemLink(const QJsonObject& item, const QUrl& base) {
    QString link = StringField(item, "url");
    if (link.trimmed().isEmpty())
        link = StringField(item, "external_url");
    return link.size() > MaxFieldSize ? std::string() : KeptLink(base, link);
}

ItemTime ItemDate(const QJsonObject& item) {
    const ItemTime published = ParseItemDate(StringField(item, "date_published"));
    return published ? published : ParseItemDate(StringField(item, "date_modified"));
}

SourceReading ReadItems(const QJsonArray& items, const QUrl& base) {
    SourceReading reading;
    reading.What = SourceReading::Kind::Feed;
    for (HeadlineRow& row : reading.Rows)
        row.TitleEncoding = TextEncoding::Utf8;
    std::size_t count = 0;
    for (const QJsonValue& value : items) {
        if (count == reading.Rows.size())
            break;
        if (!value.isObject())
            continue;
        const QJsonObject item = value.toObject();
        reading.Rows[count].Title = TitleCaption(ItemTitle(item));
        reading.Rows[count].Link = ItemLink(item, base);
        reading.Dates.push_back(ItemDate(item));
        ++count;
    }
    return reading;
}

} // namespace

std::optional<SourceReading> JsonFeedReading(std::string_view answer, const QUrl& base,
                                             std::string_view mediaType) {
    const bool declared = mediaType == "application/json" || mediaType.ends_with("+json");
    if (answer.starts_with("\xEF\xBB\xBF"))
        answer.remove_prefix(3);
    if (NestsDeeperThan(answer, MaxDepth))
        return Failure(
            QStringLiteral("The feed cannot be read: its JSON nests deeper than %1").arg(MaxDepth));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(answer.data(), static_cast<qsizetype>(answer.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        if (!declared)
            return std::nullopt;
        return Failure(QStringLiteral("The feed is not well-formed JSON (at byte %1): %2")
                           .arg(error.offset)
                           .arg(error.errorString()));
    }
    const QJsonObject feed = document.object();
    if (!NamesJsonFeed(feed) && mediaType != "application/feed+json")
        return Failure(QStringLiteral("The answer is JSON of another kind, not a JSON Feed"));
    return ReadItems(feed.value(QLatin1String("items")).toArray(), base);
}
