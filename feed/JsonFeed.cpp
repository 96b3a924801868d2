/*
 * Reads a JSON Feed answer into a SourceReading. JsonFeedReading strips a UTF-8 byte order mark
 * and lets TooCostly scan the raw bytes for nesting and size before Qt's parser builds any tree.
 * It then parses, checks that the object names itself a JSON Feed, and hands the items array to
 * ReadItems. Each item's title, link and date come from one field or its fallback, held to the
 * caps of ReadingCaps.h. Failures carry a translated message converted by ToCp932, while an
 * undeclared answer that fails to parse gives nothing, so other readings can try it.
 */
#include "JsonFeed.h"

#include "FeedText.h"
#include "ItemDate.h"
#include "ReadingCaps.h"

#include <QCoreApplication>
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

// Qt's parser builds the whole tree: some two hundred bytes for each array or object, some
// twenty for each other value. A feed of 8 MiB of the shortest items holds some 150,000 objects
// and a million values.
constexpr std::size_t MaxContainers = 300000;
constexpr std::size_t MaxValues = 2000000;

// What Qt's parser would build: how deep it nests, how many arrays and objects it holds, and
// about how many values (counting stops at the first bound passed).
struct JsonShape {
    int Depth = 0;
    std::size_t Containers = 0;
    std::size_t Values = 0;
};

// A single pass that tracks only whether it is inside a string: a backslash there skips the byte
// after it, so an escaped quote does not end the string. One value is counted for each container
// start and each comma outside strings, so [1,2,3] counts one for the bracket and two for the
// commas, three in all, and {"a":[]} counts two.
JsonShape ShapeOf(std::string_view json) {
    JsonShape shape;
    int depth = 0;
    bool inString = false;
    for (std::size_t at = 0; at < json.size(); ++at) {
        const char c = json[at];
        if (inString) {
            at += c == '\\';
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            shape.Depth = std::max(shape.Depth, ++depth);
            ++shape.Containers;
        } else if (c == '}' || c == ']') {
            --depth;
        }
        shape.Values += !inString && (c == ',' || c == '[' || c == '{');
        // Stops at the first bound passed, so a huge answer is walked no further than its refusal
        // needs.
        if (shape.Depth > MaxDepth || shape.Containers > MaxContainers || shape.Values > MaxValues)
            break;
    }
    return shape;
}

// The failure of JSON that would cost more than any feed does; nothing for JSON within bounds.
std::optional<SourceReading> TooCostly(std::string_view json) {
    const JsonShape shape = ShapeOf(json);
    // Depth is tested first, so JSON over both bounds is reported for its nesting.
    if (shape.Depth > MaxDepth)
        return Failure(QCoreApplication::translate(
                           "Failure", "The feed cannot be read: its JSON nests deeper than %1")
                           .arg(MaxDepth));
    if (shape.Containers > MaxContainers || shape.Values > MaxValues)
        return Failure(QCoreApplication::translate(
                           "Failure", "The feed cannot be read: its JSON holds more than %1 "
                                      "arrays and objects or %2 values")
                           .arg(MaxContainers)
                           .arg(MaxValues));
    return std::nullopt;
}

// True only when version is a string holding the JSON Feed version address; a missing or
// non-string version reads as empty and fails.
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
    // Drops C0 controls other than tab, line feed and carriage return, and the noncharacters
    // U+FFFE and U+FFFF.
    text.removeIf([](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == u'\uFFFE' ||
               c == u'\uFFFF';
    });
    return text;
}

QString ItemTitle(const QJsonObject& item) {
    QString title = StringField(item, "title");
    // A blank title falls back to the first line of the trimmed content_text; the cut to
    // MaxFieldSize comes before controls are removed, so the result can end up shorter still.
    if (title.trimmed().isEmpty())
        title = StringField(item, "content_text").trimmed().section(u'\n', 0, 0);
    title.truncate(MaxFieldSize);
    return WithoutControls(title);
}

std::string ItemLink(const QJsonObject& item, const QUrl& base) {
    QString link = StringField(item, "url");
    if (link.trimmed().isEmpty())
        link = StringField(item, "external_url");
    // url counts as missing only when blank; a link longer than MaxFieldSize gives an empty link,
    // not a cut one.
    return link.size() > MaxFieldSize ? std::string() : KeptLink(base, link);
}

ItemTime ItemDate(const QJsonObject& item) {
    const ItemTime published = ParseItemDate(StringField(item, "date_published"));
    // ParseItemDate gives nothing for empty text, so a missing date_published falls through to
    // date_modified, and with both missing the row has no date.
    return published ? published : ParseItemDate(StringField(item, "date_modified"));
}

SourceReading ReadItems(const QJsonArray& items, const QUrl& base) {
    SourceReading reading;
    reading.What = SourceReading::Kind::Feed;
    // Every row, filled or not, is marked UTF-8 before any is filled.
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
    // The bounds are checked on any answer, before it is known to be JSON, so Qt never builds a
    // tree beyond them.
    if (std::optional<SourceReading> refused = TooCostly(answer))
        return refused;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(answer.data(), static_cast<qsizetype>(answer.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        // An undeclared answer that does not parse may be XML or HTML, so nothing is returned for
        // the other readings to try; a declared one fails with the byte offset Qt reports.
        if (!declared)
            return std::nullopt;
        return Failure(QCoreApplication::translate(
                           "Failure", "The feed is not well-formed JSON (at byte %1): %2")
                           .arg(error.offset)
                           .arg(error.errorString()));
    }
    // object() of a top-level array is empty, so such a document fails the version test unless the
    // media type is application/feed+json, which is enough on its own.
    const QJsonObject feed = document.object();
    if (!NamesJsonFeed(feed) && mediaType != "application/feed+json")
        return Failure(QCoreApplication::translate(
            "Failure", "The answer is JSON of another kind, not a JSON Feed"));
    // A missing or non-array items gives an empty array, hence a Feed reading with no rows.
    return ReadItems(feed.value(QLatin1String("items")).toArray(), base);
}
