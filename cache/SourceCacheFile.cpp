/*
 * Saves and restores each source's fetch state as compact JSON in the private cache folder, one
 * file per source named from a SHA-256 of the source string. Byte fields (the source, URLs, links,
 * validators) are stored as base64, and times as whole seconds since the epoch. Loading checks the
 * stored format, version and source, then reads every field through FieldReader, so that any
 * missing or malformed field discards the whole state. Saving drops the rows and validators when
 * the JSON would exceed MaxCacheFileBytes.
 */
#include "SourceCacheFile.h"

#include "Cp932Text.h"
#include "HttpDate.h"
#include "HttpUrl.h"
#include "PrivateFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace {

// A file must carry this format and version exactly; any other gives nullopt from
// DecodeSourceState, so LoadSourceState treats such a file as an empty state.
const QString Format = QStringLiteral("marquel source cache");
constexpr int Version = 1;
// Times outside this are no times this program wrote (year 1970 to about 36800).
constexpr qint64 LatestTime = qint64(1) << 40;

// Base64, so arbitrary bytes, code page 932 included, survive JSON, which holds only Unicode
// strings.
QString Bytes(std::string_view bytes) {
    return QString::fromLatin1(
        QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64());
}

qint64 Seconds(TimePoint time) {
    return time.time_since_epoch().count();
}

// A row without a date gets no "date" key, which Date reads back as undated.
QJsonArray RowsArray(const CachedRows& rows) {
    QJsonArray array;
    for (const CachedRow& row : rows) {
        QJsonObject object{{"title", QString::fromStdString(row.Title)}, {"link", Bytes(row.Link)}};
        if (row.Date)
            object.insert("date", static_cast<qint64>(row.Date->time_since_epoch().count()));
        array.append(object);
    }
    return array;
}

// The format, version and source fields let DecodeSourceState refuse a file written by something
// else or for another source whose name hashes alike. "rows" and "title" are written only when
// present, and the reader treats their absence as none.
QJsonObject StateObject(const SourceState& state, const std::string& source) {
    QJsonObject object{{"format", Format},
                       {"version", Version},
                       {"source", Bytes(source)},
                       {"movedTo", Bytes(state.MovedTo)},
                       {"movedPublicOnly", state.MovePublicOnly},
                       {"feedUrl", Bytes(state.FeedUrl)},
                       {"feedNamedAt", Seconds(state.FeedNamedAt)},
                       {"feedPublicOnly", state.FeedPublicOnly},
                       {"etag", Bytes(state.Validators.ETag)},
                       {"lastModified", Bytes(state.Validators.LastModified)},
                       {"freshUntil", Seconds(state.FreshUntil)},
                       {"notBefore", Seconds(state.NotBefore)},
                       {"backOff", static_cast<qint64>(state.BackOff.count())}};
    if (state.Rows)
        object.insert("rows", RowsArray(*state.Rows));
    if (!state.Title.empty())
        object.insert("title", QString::fromStdString(state.Title));
    return object;
}

// Reads the fields of one object, remembering whether any was missing or of the wrong kind.
class FieldReader {
public:
    explicit FieldReader(QJsonObject object) : Object(std::move(object)) {}
    // One reader collects failures across many calls; check Good only after the last field has
    // been read.
    bool Good() const { return AllGood; }

    // A missing or non-string value reads as empty and marks the reader bad.
    std::string Text(const char* name) {
        const QJsonValue value = Object.value(QLatin1String(name));
        AllGood = AllGood && value.isString();
        return value.toString().toStdString();
    }
    // A non-string value or invalid base64 marks the reader bad and gives empty bytes.
    std::string Bytes(const char* name) {
        const QJsonValue value = Object.value(QLatin1String(name));
        const auto decoded = QByteArray::fromBase64Encoding(
            value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        AllGood = AllGood && value.isString() && decoded;
        return decoded ? decoded.decoded.toStdString() : std::string();
    }
    // Only whole numbers from 0 to LatestTime (2^40) pass; e.g. 3.5, -2 or a string marks the
    // reader bad and gives 0.
    qint64 Number(const char* name) {
        const QJsonValue value = Object.value(QLatin1String(name));
        const double number = value.toDouble(-1);
        const bool whole = value.isDouble() && number >= 0 && number <= double(LatestTime) &&
                           number == double(qint64(number));
        AllGood = AllGood && whole;
        return whole ? qint64(number) : 0;
    }
    TimePoint Time(const char* name) { return TimePoint(std::chrono::seconds(Number(name))); }
    // An item's date; absent for an item without one. A number outside the item years leaves
    // the item undated rather than the whole file unread: the state is worth more than one date.
    ItemTime Date(const char* name) {
        const QJsonValue value = Object.value(QLatin1String(name));
        if (value.isUndefined())
            return std::nullopt;
        AllGood = AllGood && value.isDouble();
        const double number = value.toDouble();
        // The negated comparison also turns away NaN; an out-of-range or fractional number leaves
        // the item undated without marking the reader bad.
        if (!(std::abs(number) <= double(LatestTime)) || number != std::floor(number))
            return std::nullopt;
        const TimePoint time{std::chrono::seconds(qint64(number))};
        return IsWithinItemYears(time) ? ItemTime(time) : std::nullopt;
    }
    // A flag that files written before it lack; those count as `missing`.
    bool FlagOr(const char* name, bool missing) {
        return Object.contains(QLatin1String(name)) ? Flag(name) : missing;
    }
    bool Flag(const char* name) {
        const QJsonValue value = Object.value(QLatin1String(name));
        AllGood = AllGood && value.isBool();
        return value.toBool();
    }

private:
    QJsonObject Object;
    bool AllGood = true;
};

// A link from the cache is opened as one from a feed would be, so it passes the rule of the
// addresses Marquel fetches: a planted `javascript:` or `file:` link is no link.
std::string WebLink(std::string link) {
    // The stored link is kept as it was, not the Url that CheckFetchTarget returns.
    if (CheckFetchTarget(link).Url.empty())
        return {};
    return link;
}

// The array must have exactly as many elements as a default CachedRows has, and one bad row
// rejects them all.
std::optional<CachedRows> ReadRows(const QJsonValue& value) {
    const QJsonArray array = value.toArray();
    CachedRows rows;
    if (!value.isArray() || array.size() != qsizetype(rows.size()))
        return std::nullopt;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const QJsonValue element = array.at(qsizetype(row));
        FieldReader fields(element.toObject());
        // Fields are read before the element's kind is checked; a non-object reads as an empty
        // object, and the check below rejects it.
        rows[row] = {fields.Text("title"), WebLink(fields.Bytes("link")), fields.Date("date")};
        if (!element.isObject() || !fields.Good())
            return std::nullopt;
    }
    return rows;
}

// All fields are read before Good is checked, so a failure partway through still rejects the whole
// state.
std::optional<SourceState> ReadState(const QJsonObject& object) {
    FieldReader fields(object);
    SourceState state;
    state.MovedTo = fields.Bytes("movedTo");
    // A file without the flag takes it as true when a move was recorded, and false otherwise.
    state.MovePublicOnly = fields.FlagOr("movedPublicOnly", !state.MovedTo.empty());
    state.FeedUrl = fields.Bytes("feedUrl");
    state.FeedNamedAt = fields.Time("feedNamedAt");
    state.FeedPublicOnly = fields.Flag("feedPublicOnly");
    state.Validators = {fields.Bytes("etag"), fields.Bytes("lastModified")};
    state.FreshUntil = fields.Time("freshUntil");
    state.NotBefore = fields.Time("notBefore");
    state.BackOff = std::chrono::seconds(fields.Number("backOff"));
    if (object.contains(QLatin1String("rows")))
        state.Rows = ReadRows(object.value(QLatin1String("rows")));
    // A file written before feed titles were kept has none: the host names the source meanwhile.
    if (object.contains(QLatin1String("title")))
        state.Title = fields.Text("title");
    // A "rows" key that cannot be read rejects the whole state; an absent one leaves Rows empty.
    if (!fields.Good() || (object.contains(QLatin1String("rows")) && !state.Rows))
        return std::nullopt;
    return state;
}

} // namespace

// Ends in a slash so a file name can be appended directly.
QString SourceCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/marquel/");
}

namespace {

// The cache folder when it is ours alone; otherwise the program runs without a cache, and says
// so once.
std::optional<PrivateFolder> OpenCacheFolder() {
    // chopped(1) drops the trailing slash that SourceCacheFolder adds.
    const QString path = SourceCacheFolder().chopped(1);
    std::string why;
    std::optional<PrivateFolder> folder = PrivateFolder::Open(path.toStdString(), why);
    // The message is printed at most once per process, although every load and save opens the
    // folder again.
    static std::once_flag told;
    if (!folder)
        std::call_once(told, [&] {
            const QString message = QCoreApplication::translate(
                "SourceCache",
                "marquel: not using the cache folder %1 (%2); running without a cache");
            std::fprintf(stderr, "%s\n", qUtf8Printable(message.arg(path, FromCp932(why))));
        });
    return folder;
}

} // namespace

// The first 32 hex digits (128 bits) of the SHA-256 of the source bytes: a fixed-length name
// usable as a file name whatever bytes the source holds.
std::string SourceCacheName(const std::string& source) {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(source), QCryptographicHash::Sha256);
    return hash.toHex().left(32).toStdString() + ".json";
}

QString SourceCachePath(const std::string& source) {
    return SourceCacheFolder() + QString::fromStdString(SourceCacheName(source));
}

QByteArray EncodeSourceState(const SourceState& state, const std::string& source) {
    return QJsonDocument(StateObject(state, source)).toJson(QJsonDocument::Compact);
}

std::optional<SourceState> DecodeSourceState(const QByteArray& bytes, const std::string& source) {
    // Read hands back up to MaxCacheFileBytes plus one byte, so a file over the limit arrives long
    // enough to be refused here.
    if (bytes.size() > MaxCacheFileBytes)
        return std::nullopt;
    // Bytes that are not JSON, or not a JSON object, give an empty object, whose format check then
    // fails.
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    FieldReader header(object);
    const bool ours = header.Text("format") == Format.toStdString() &&
                      header.Number("version") == Version && header.Bytes("source") == source;
    if (!header.Good() || !ours)
        return std::nullopt;
    return ReadState(object);
}

// No folder, no file, an oversized file or foreign content all give a default SourceState, so the
// caller cannot tell a missing cache from a bad one.
SourceState LoadSourceState(const std::string& source) {
    const std::optional<PrivateFolder> folder = OpenCacheFolder();
    const std::optional<std::string> bytes =
        folder ? folder->Read(SourceCacheName(source), MaxCacheFileBytes) : std::nullopt;
    if (!bytes)
        return {};
    return DecodeSourceState(QByteArray::fromStdString(*bytes), source).value_or(SourceState{});
}

bool SaveSourceState(const SourceState& state, const std::string& source) {
    QByteArray bytes = EncodeSourceState(state, source);
    // The smaller copy keeps the timing fields and title but loses the rows and validators;
    // without validators, the next request carries no conditional header lines.
    if (bytes.size() > MaxCacheFileBytes) {
        SourceState withoutRows = state;
        withoutRows.Rows.reset();
        withoutRows.Validators = {};
        bytes = EncodeSourceState(withoutRows, source);
    }
    const std::optional<PrivateFolder> folder = OpenCacheFolder();
    // The folder is opened and checked again on each save, and Write replaces the file whole or
    // leaves it as it was.
    return folder && folder->Write(SourceCacheName(source), bytes.toStdString());
}
