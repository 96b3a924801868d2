#include "FeedReader.h"

#include "CrowdedTags.h"
#include "EntityExpansion.h"
#include "FeedNamespaces.h"
#include "FeedText.h"
#include "HtmlScan.h"
#include "HtmlText.h"
#include "ItemDate.h"
#include "JsonFeed.h"
#include "MediaType.h"
#include "ReadingCaps.h"
#include "ReadingStop.h"
#include "XmlRecovery.h"

#include <QCoreApplication>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <utility>
#include <vector>

namespace {

const QString AtomNamespace = QStringView(AtomNamespaceName).toString();
const QString Atom03Namespace = QStringLiteral("http://purl.org/atom/ns#");
const QString XmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");
const QString RdfNamespace = QStringView(RdfNamespaceName).toString();
const QString DublinCoreNamespace = QStringView(DublinCoreNamespaceName).toString();

// Where a format keeps its items: their element name and their depth (the root is depth 1).
struct ItemPlace {
    QString Name;
    int Depth;
    int TitleDepth; // of the feed's own title
};

std::optional<ItemPlace> ItemPlaceOf(const QXmlStreamReader& root) {
    const QStringView name = root.name();
    const QStringView space = root.namespaceUri();
    // RSS has no namespace, but some feeds put its elements in one of their own as the default.
    if (name == u"rss" && root.prefix().isEmpty())
        return ItemPlace{QStringLiteral("item"), 3, 3}; // rss/channel/item, rss/channel/title
    if (name == u"RDF" && space == RdfNamespace)
        return ItemPlace{QStringLiteral("item"), 2, 3}; // items beside the channel
    if (name == u"feed" && (space == AtomNamespace || space == Atom03Namespace))
        return ItemPlace{QStringLiteral("entry"), 2, 2};
    return std::nullopt;
}

SourceReading Failure(const QString& message) {
    SourceReading reading;
    reading.What = SourceReading::Kind::Failure;
    reading.Message = ToCp932(message);
    return reading;
}

SourceReading NotWellFormed(const QXmlStreamReader& xml) {
    const QString what =
        xml.error() == QXmlStreamReader::CustomError
            ? QCoreApplication::translate("Failure", "The feed cannot be read")
            : QCoreApplication::translate("Failure", "The feed is not well-formed XML");
    return Failure(QCoreApplication::translate("Failure", "%1 (line %2, column %3): %4")
                       .arg(what)
                       .arg(xml.lineNumber())
                       .arg(xml.columnNumber())
                       .arg(xml.errorString()));
}

// The base URL in force at each depth: the answer's address, changed by xml:base attributes.
// Only elements that set a base keep an entry, so deep nesting costs nothing here.
class BaseScope {
public:
    explicit BaseScope(QUrl address) { bases_.emplace_back(0, std::move(address)); }

    void Enter(const QXmlStreamReader& xml) {
        ++depth_;
        const QStringView base = xml.attributes().value(XmlNamespace, QLatin1String("base"));
        if (!base.isNull())
            bases_.emplace_back(depth_, Current().resolved(QUrl(base.toString().trimmed())));
    }
    void Leave() {
        if (bases_.back().first == depth_)
            bases_.pop_back();
        --depth_;
    }
    const QUrl& Current() const { return bases_.back().second; }
    int Depth() const { return depth_; }

private:
    std::vector<std::pair<int, QUrl>> bases_;
    int depth_ = 0;
};

// What the feed does not declare is read as HTML reads it: a named reference as its characters,
// any other name as the text it is. The reader parses what this gives as markup, so it is given
// character references. Feeds use a few of HTML's names over and over: each is looked up once
// (other names are not kept, so that a flood of them costs no memory).
class HtmlEntities : public QXmlStreamEntityResolver {
public:
    QString resolveUndeclaredEntity(const QString& name) override {
        const auto known = resolved_.constFind(name);
        if (known != resolved_.cend())
            return *known;
        const std::optional<std::u16string> characters = HtmlNamedCharacters(name.toStdU16String());
        if (!characters)
            return QStringLiteral("&#38;") + name + u';';
        QString references;
        for (const char32_t c : QString::fromStdU16String(*characters).toUcs4())
            references += QStringLiteral("&#%1;").arg(static_cast<uint>(c));
        return *resolved_.insert(name, references);
    }

private:
    QHash<QString, QString> resolved_;
};

// One item's title and link, as the item gives them.
struct ItemFields {
    std::optional<QString> Title;
    std::optional<QString> DcTitle; // <dc:title>: for items that give no title of their own
    std::string Link;               // <link> of RSS, the alternate <link> of Atom
    std::string AtomLink;           // an alternate Atom <link> in an item of another format
    std::string Permalink;          // <guid> of RSS, unless it says it is no permalink
    ItemTime Published; // <pubDate> of RSS, <published> of Atom, <issued> or <created> of Atom 0.3
    ItemTime Changed;   // <dc:date>, <updated> or <modified>: for items without a publication date
};

std::u16string_view Utf16(const QString& text) {
    return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

// An item's own link, else an Atom link it borrows, else its permalink.
std::string RowLink(const ItemFields& fields) {
    if (!fields.Link.empty())
        return fields.Link;
    return fields.AtomLink.empty() ? fields.Permalink : fields.AtomLink;
}

class FeedParser {
public:
    // Raises CrowdedTagError for a text with a tag that the reader would take in square time:
    // the count runs on the very text the reader is given, mended or not.
    FeedParser(QString text, QUrl address, std::stop_token stop)
        : text_(std::move(text)), scope_(std::move(address)), stop_(std::move(stop)) {
        if (HoldsCrowdedTag(Utf16(text_), TagSyntax::Xml, MaxAttributesPerTag))
            throw CrowdedTagError();
        xml_.setEntityResolver(&entities_);
    }

    // The feed, the failure of a document that declares XML or has a root element other than
    // html, or nothing for what may be an HTML page.
    std::optional<SourceReading> Read(bool declaresXml);
    // True when the reading stopped at a fault that mending the text may get past.
    bool MayBeMended() const { return xml_.error() == QXmlStreamReader::NotWellFormedError; }
    QString TakeText() { return std::move(text_); }

private:
    // Reads up to the first element: the root, or nothing on an error or an empty document.
    bool ReadRoot();
    SourceReading ReadFeed(const ItemPlace& items);
    // The failure that stopped the reading.
    SourceReading Failed() const;
    QXmlStreamReader::TokenType Next();
    QXmlStreamReader::TokenType ReadToken();
    ItemFields ReadItem();
    void ReadItemField(ItemFields& fields, const QString& itemNamespace);
    void ReadDate(ItemTime& date);
    QString ElementText(bool dropScripts = false);
    QString LinkText();
    QString Title();
    bool IsAlternateLink() const;
    std::string AtomHref() const;
    bool IsFeedTitle(const ItemPlace& items, const std::string& found) const;

    QString text_;
    qsizetype given_ = 0; // how much of text_ the reader has been given
    QXmlStreamReader xml_;
    HtmlEntities entities_;
    BaseScope scope_;
    std::vector<qsizetype> namespacesInScope_{0}; // at each open depth, the root's parent first
    DtdRules dtd_;
    StopCheck stop_;
};

// The reader looks a prefix up through every namespace declared around it.
constexpr qsizetype MaxNamespacesInScope = 64;
// The feed's own title names the source in a tooltip, on one line.
constexpr qsizetype MaxFeedTitleSize = 200;

// The reader is given the text a piece at a time: given it whole, it would hold the text twice
// more, once as UTF-8 and once decoded again. It reads a DTD whole before it gives it, in time
// that grows with the square of the attribute lists declared, so the first piece must hold the
// DTD and the root's start, or what comes before the root if there is no DTD.
QXmlStreamReader::TokenType FeedParser::ReadToken() {
    constexpr qsizetype Piece = 1 << 16;
    for (;;) {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        if (token != QXmlStreamReader::Invalid ||
            xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError || given_ == text_.size())
            return token;
        if (given_ >= Piece && !dtd_.PrologRead()) {
            xml_.raiseError(QCoreApplication::translate(
                                "Failure", "more than %1 KiB stand before the root element")
                                .arg(Piece >> 10));
            return QXmlStreamReader::Invalid;
        }
        const qsizetype size = std::min(Piece, text_.size() - given_);
        xml_.addData(text_.sliced(given_, size));
        given_ += size;
    }
}

QXmlStreamReader::TokenType FeedParser::Next() {
    stop_.Step();
    const QXmlStreamReader::TokenType token = ReadToken();
    dtd_.Check(xml_, QStringView(text_).sliced(std::min(xml_.characterOffset(), text_.size())),
               {MaxTextSize, MaxEntityReferences});
    if (token == QXmlStreamReader::StartElement) {
        scope_.Enter(xml_);
        namespacesInScope_.push_back(namespacesInScope_.back() +
                                     xml_.namespaceDeclarations().size());
        if (scope_.Depth() > MaxDepth)
            xml_.raiseError(QCoreApplication::translate("Failure", "elements nest deeper than %1")
                                .arg(MaxDepth));
        else if (namespacesInScope_.back() > MaxNamespacesInScope)
            xml_.raiseError(
                QCoreApplication::translate("Failure", "more than %1 namespaces are declared")
                    .arg(MaxNamespacesInScope));
    } else if (token == QXmlStreamReader::EndElement) {
        scope_.Leave();
        namespacesInScope_.pop_back();
    }
    return token;
}

bool FeedParser::ReadRoot() {
    bool found = false;
    while (!found && !xml_.atEnd())
        found = Next() == QXmlStreamReader::StartElement;
    return found;
}

SourceReading FeedParser::Failed() const {
    return dtd_.ExpandsTooFar() ? Failure(xml_.errorString()) : NotWellFormed(xml_);
}

SourceReading FeedParser::ReadFeed(const ItemPlace& items) {
    SourceReading reading;
    reading.What = SourceReading::Kind::Feed;
    for (HeadlineRow& row : reading.Rows)
        row.TitleEncoding = TextEncoding::Utf8;
    std::size_t count = 0;
    // Read to the end even past the seventh item: a feed that is not well-formed fails whole.
    while (!xml_.atEnd()) {
        if (Next() != QXmlStreamReader::StartElement)
            continue;
        if (IsFeedTitle(items, reading.FeedTitle))
            reading.FeedTitle = FoldWhiteSpace(Title()).left(MaxFeedTitleSize).toStdString();
        if (scope_.Depth() != items.Depth || xml_.name() != items.Name)
            continue;
        const ItemFields fields = ReadItem();
        if (xml_.hasError())
            break; // an item that the fault cut into is no item
        if (count < reading.Rows.size()) {
            HeadlineRow& row = reading.Rows[count];
            const std::optional<QString>& title = fields.Title ? fields.Title : fields.DcTitle;
            row.Title = title ? TitleCaption(*title) : std::string();
            row.Link = RowLink(fields);
            reading.Dates.push_back(fields.Published ? fields.Published : fields.Changed);
        }
        ++count;
    }
    // A feed cut short, as a server that closes early sends it, still gives its complete items.
    const bool cutAfterItems =
        xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError && count > 0;
    return xml_.hasError() && !cutAfterItems ? Failed() : reading;
}

ItemFields FeedParser::ReadItem() {
    const int depth = scope_.Depth();
    const QString itemNamespace = xml_.namespaceUri().toString();
    ItemFields fields;
    while (!xml_.atEnd()) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::EndElement && scope_.Depth() < depth)
            break;
        if (token != QXmlStreamReader::StartElement || scope_.Depth() != depth + 1)
            continue;
        if (xml_.namespaceUri() == itemNamespace)
            ReadItemField(fields, itemNamespace);
        else if (xml_.namespaceUri() == DublinCoreNamespace && xml_.name() == u"date")
            ReadDate(fields.Changed);
        else if (xml_.namespaceUri() == DublinCoreNamespace && xml_.name() == u"title" &&
                 !fields.DcTitle)
            fields.DcTitle = Title();
        else if (xml_.namespaceUri() == AtomNamespace && xml_.name() == u"link" &&
                 fields.AtomLink.empty() && IsAlternateLink())
            fields.AtomLink = AtomHref();
    }
    return fields;
}

void FeedParser::ReadItemField(ItemFields& fields, const QString& itemNamespace) {
    const QStringView name = xml_.name();
    const bool atom03 = itemNamespace == Atom03Namespace;
    const bool atom = itemNamespace == AtomNamespace || atom03;
    if (name == u"title" && !fields.Title) {
        fields.Title = Title();
    } else if (name == u"link" && atom) {
        if (fields.Link.empty() && IsAlternateLink())
            fields.Link = AtomHref();
    } else if (name == u"link" && fields.Link.empty()) {
        const QUrl base = scope_.Current();
        fields.Link = KeptLink(base, LinkText());
    } else if (name == u"guid" && !atom && fields.Permalink.empty() &&
               xml_.attributes().value(QLatin1String("isPermaLink")).trimmed() != u"false") {
        const QUrl base = scope_.Current();
        fields.Permalink = KeptLink(base, LinkText());
    } else if ((atom && name == u"published") || (!atom && name == u"pubDate") ||
               (atom03 && (name == u"issued" || name == u"created"))) {
        ReadDate(fields.Published);
    } else if (atom && (name == u"updated" || name == u"modified")) {
        ReadDate(fields.Changed);
    }
}

// The first date of its kind that can be read counts.
void FeedParser::ReadDate(ItemTime& date) {
    const QString text = ElementText();
    if (!date)
        date = ParseItemDate(text);
}

bool IsScript(const QXmlStreamReader& xml) {
    return xml.name().compare(u"script", Qt::CaseInsensitive) == 0 ||
           xml.name().compare(u"style", Qt::CaseInsensitive) == 0;
}

// The text of the element just started and of all elements inside it, its end element read too;
// what comes after the first MaxFieldSize characters and one more is dropped. With dropScripts,
// the text of script and style elements, which is code and no reader's words, is dropped too.
QString FeedParser::ElementText(bool dropScripts) {
    const int depth = scope_.Depth();
    int scriptDepth = 0; // the depth of the script being dropped, 0 outside one
    QString text;
    while (!xml_.atEnd()) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::Characters && scriptDepth == 0)
            text += xml_.text().first(std::min(xml_.text().size(), MaxFieldSize + 1 - text.size()));
        else if (token == QXmlStreamReader::StartElement && dropScripts && scriptDepth == 0 &&
                 IsScript(xml_))
            scriptDepth = scope_.Depth();
        else if (token == QXmlStreamReader::EndElement && scope_.Depth() < scriptDepth)
            scriptDepth = 0;
        if (token == QXmlStreamReader::EndElement && scope_.Depth() < depth)
            break;
    }
    return text;
}

QString FeedParser::LinkText() {
    QString text = ElementText();
    return text.size() > MaxFieldSize ? QString() : text;
}

// How a title holds its words.
enum class TitleForm { Text, Html, Base64Text, Base64Html, TextOrHtml };

// Atom's type "html" holds escaped markup, "xhtml" markup of its own; Atom 0.3 says how with its
// mode ("escaped", "base64", else inline) and its media type. RSS does not say: its titles are
// text, or HTML escaped, as their writers please.
TitleForm TitleFormOf(const QXmlStreamReader& xml) {
    const QXmlStreamAttributes& attributes = xml.attributes();
    const QStringView type = attributes.value(QLatin1String("type")).trimmed();
    if (xml.namespaceUri() == AtomNamespace)
        return type == u"html" ? TitleForm::Html : TitleForm::Text;
    if (xml.namespaceUri() != Atom03Namespace)
        return TitleForm::TextOrHtml;
    const QStringView mode = attributes.value(QLatin1String("mode")).trimmed();
    const bool html = type.compare(u"text/html", Qt::CaseInsensitive) == 0 ||
                      type.compare(u"application/xhtml+xml", Qt::CaseInsensitive) == 0;
    if (mode == u"base64")
        return html ? TitleForm::Base64Html : TitleForm::Base64Text;
    return mode == u"escaped" && html ? TitleForm::Html : TitleForm::Text;
}

// The words of a title, whatever its form; markup inside it gives its text.
QString FeedParser::Title() {
    const TitleForm form = TitleFormOf(xml_);
    QString text = ElementText(true);
    text.truncate(MaxFieldSize);
    if (form == TitleForm::Base64Text || form == TitleForm::Base64Html)
        text = QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
    const bool html = form == TitleForm::Html || form == TitleForm::Base64Html ||
                      (form == TitleForm::TextOrHtml && HoldsHtmlTag(Utf16(text)));
    return html ? TextOfHtml(text) : text;
}

// The first title beside the items (Atom) or in the channel (RSS) that says something; items
// are read whole elsewhere, so none of their titles comes by here.
bool FeedParser::IsFeedTitle(const ItemPlace& items, const std::string& found) const {
    return found.empty() && scope_.Depth() == items.TitleDepth && xml_.name() == u"title";
}

// A link without rel counts as the alternate one.
bool FeedParser::IsAlternateLink() const {
    const QStringView rel = xml_.attributes().value(QLatin1String("rel")).trimmed();
    return rel.isEmpty() || rel == u"alternate" ||
           rel == u"http://www.iana.org/assignments/relation/alternate";
}

std::string FeedParser::AtomHref() const {
    return KeptLink(scope_.Current(), xml_.attributes().value(QLatin1String("href")).toString());
}

// What an answer that is no feed and names no usable feed is, in words: gzip bytes sent without
// their Content-Encoding and a feed link to a script are what users meet.
QString WhatThePlainPageIs(std::string_view answer, const std::optional<FeedLinkInPage>& link) {
    constexpr std::string_view GzipMagic = "\x1F\x8B";
    constexpr qsizetype ShownHrefLength = 100;
    if (answer.empty())
        return QCoreApplication::translate("Failure", "The answer is empty");
    if (answer.starts_with(GzipMagic))
        return QCoreApplication::translate(
            "Failure", "The answer is gzip-compressed data that the server did not declare "
                       "as such (no Content-Encoding)");
    if (link) {
        const QString href = link->Href.size() > ShownHrefLength
                                 ? link->Href.left(ShownHrefLength) + QStringLiteral("...")
                                 : link->Href;
        return QCoreApplication::translate(
                   "Failure", "The page names its feed as \"%1\", which is no http or https "
                              "address, and holds no headline block")
            .arg(EscapeControls(href));
    }
    return QCoreApplication::translate(
        "Failure", "The answer is neither an RSS or Atom feed nor a page that names one "
                   "or holds the headline block");
}

SourceReading PageReading(std::string_view answer, const QUrl& address, std::stop_token stop) {
    SourceReading reading;
    const std::optional<FeedLinkInPage> link = FindFeedLink(answer, std::move(stop));
    if (link) {
        const QUrl base = link->Base.isEmpty() ? address : address.resolved(QUrl(link->Base));
        reading.FeedUrl = KeptLink(base, link->Href);
    }
    reading.What = reading.FeedUrl.empty() ? SourceReading::Kind::PlainPage
                                           : SourceReading::Kind::PageNamingFeed;
    if (reading.What == SourceReading::Kind::PlainPage)
        reading.Message = ToCp932(WhatThePlainPageIs(answer, link));
    return reading;
}

std::optional<SourceReading> FeedParser::Read(bool declaresXml) {
    if (ReadRoot()) {
        if (const std::optional<ItemPlace> items = ItemPlaceOf(xml_))
            return ReadFeed(*items);
        if (xml_.name().compare(u"html", Qt::CaseInsensitive) != 0)
            return Failure(QCoreApplication::translate(
                               "Failure", "The answer is XML of another kind (root element <%1>), "
                                          "not an RSS or Atom feed")
                               .arg(xml_.qualifiedName()));
    } else if (declaresXml || xml_.error() == QXmlStreamReader::CustomError) {
        return Failed(); // a document refused for its cost is no page either
    }
    return std::nullopt;
}

SourceReading TooMuchText() {
    return Failure(
        QCoreApplication::translate("Failure", "The feed expands to more than 8 MiB of text"));
}

// The reading of an answer that is a feed, or fails as XML; nothing for a page. A feed that fails
// is read once more with what browsers forgive mended; the faults of what then fails are told.
std::optional<SourceReading> FeedReading(QString text, const QUrl& base,
                                         const std::stop_token& stop) {
    const bool declaresXml = DeclaresXml(text);
    FeedParser parser(std::move(text), base, stop);
    std::optional<SourceReading> reading = parser.Read(declaresXml);
    if (!reading || reading->What != SourceReading::Kind::Failure || !parser.MayBeMended())
        return reading;
    const QString unmended = parser.TakeText();
    std::optional<std::u16string> mended =
        MendedXml(Utf16(unmended), static_cast<std::size_t>(MaxTextSize));
    if (!mended)
        return reading;
    if (mended->size() > static_cast<std::size_t>(MaxTextSize))
        return TooMuchText();
    return FeedParser(QString::fromStdU16String(*mended), base, stop).Read(declaresXml);
}

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Bytes a server declares as JSON, or that begin as a JSON object does.
bool LooksLikeJson(std::string_view answer, const MediaType& type) {
    if (type.Essence == "application/json" || type.Essence.ends_with("+json"))
        return true;
    if (answer.starts_with(Utf8Bom))
        answer.remove_prefix(Utf8Bom.size());
    const std::size_t first = answer.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && answer[first] == '{';
}

bool IsXmlMediaType(const MediaType& type) {
    return type.Essence == "text/xml" || type.Essence == "application/xml" ||
           type.Essence.ends_with("+xml");
}

} // namespace

SourceReading ReadSource(std::string_view answer, std::string_view address,
                         std::string_view contentType, std::stop_token stop) {
    const QUrl base(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
    const MediaType type = ParseMediaType(contentType);
    if (LooksLikeJson(answer, type)) {
        std::optional<SourceReading> json = JsonFeedReading(answer, base, type.Essence);
        EndIfStopped(stop); // Qt parses JSON in one call: the stop is looked at after it
        if (json)
            return std::move(*json);
    }
    std::string unknownEncoding;
    std::optional<QString> text =
        DecodeAnswer(answer, IsXmlMediaType(type) ? type.Charset : std::string(), unknownEncoding);
    if (!text)
        return Failure(
            QCoreApplication::translate("Failure", "The feed's encoding \"%1\" is not supported")
                .arg(QString::fromStdString(unknownEncoding)));
    try {
        // The decoded text is gone before a page is scanned: two copies of a big page cost more.
        std::optional<SourceReading> feed = FeedReading(std::move(*text), base, stop);
        return feed ? std::move(*feed) : PageReading(answer, base, std::move(stop));
    } catch (const CrowdedTagError&) {
        return Failure(QCoreApplication::translate(
                           "Failure", "The answer holds a tag with more than %1 attributes, "
                                      "which is not read")
                           .arg(MaxAttributesPerTag));
    }
}
