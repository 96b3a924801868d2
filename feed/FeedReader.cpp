#include "FeedReader.h"

#include "CrowdedTags.h"
#include "FeedText.h"
#include "HtmlScan.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <utility>
#include <vector>

namespace {

const QString AtomNamespace = QStringLiteral("http://www.w3.org/2005/Atom");
const QString XmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");
const QString RdfNamespace = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");

// Where a format keeps its items: their element name and their depth (the root is depth 1).
struct ItemPlace {
    QString Name;
    int Depth;
};

std::optional<ItemPlace> ItemPlaceOf(const QXmlStreamReader& root) {
    const QStringView name = root.name();
    const QStringView space = root.namespaceUri();
    if (name == u"rss" && space.isEmpty())
        return ItemPlace{QStringLiteral("item"), 3}; // rss/channel/item
    if (name == u"RDF" && space == RdfNamespace)
        return ItemPlace{QStringLiteral("item"), 2}; // items beside the channel
    if (name == u"feed" && space == AtomNamespace)
        return ItemPlace{QStringLiteral("entry"), 2};
    return std::nullopt;
}

SourceReading Failure(const QString& message) {
    SourceReading reading;
    reading.What = SourceReading::Kind::Failure;
    reading.Message = ToCp932(message);
    return reading;
}

SourceReading NotWellFormed(const QXmlStreamReader& xml) {
    const QString what = xml.error() == QXmlStreamReader::CustomError
                             ? QStringLiteral("The feed cannot be read")
                             : QStringLiteral("The feed is not well-formed XML");
    return Failure(QStringLiteral("%1 (line %2, column %3): %4")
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

// One item's title and link, as the item gives them.
struct ItemFields {
    std::optional<QString> Title;
    std::string Link;      // <link> of RSS, the alternate <link> of Atom
    std::string Permalink; // <guid> of RSS, unless it says it is no permalink
};

class FeedParser {
public:
    FeedParser(const QString& text, QUrl address) : xml_(text), scope_(std::move(address)) {}

    // Reads up to the first element: the root, or nothing on an error or an empty document.
    bool ReadRoot();
    const QXmlStreamReader& Xml() const { return xml_; }
    SourceReading ReadFeed(const ItemPlace& items);

private:
    QXmlStreamReader::TokenType Next();
    ItemFields ReadItem();
    void ReadItemField(ItemFields& fields, const QString& itemNamespace);
    QString ElementText();
    QString Title();
    bool IsAlternateLink() const;

    void CheckDeclarations();

    QXmlStreamReader xml_;
    BaseScope scope_;
    std::vector<qsizetype> namespacesInScope_{0}; // at each open depth, the root's parent first
};

// Feeds nest a few elements deep; the reader's own stack of open elements costs some hundred
// bytes each, so a page of nothing but start tags would otherwise take hundreds of megabytes.
constexpr int MaxDepth = 256;
// The reader looks a prefix up through every namespace declared around it.
constexpr qsizetype MaxNamespacesInScope = 64;

QXmlStreamReader::TokenType FeedParser::Next() {
    const QXmlStreamReader::TokenType token = xml_.readNext();
    if (token == QXmlStreamReader::StartElement) {
        scope_.Enter(xml_);
        namespacesInScope_.push_back(namespacesInScope_.back() +
                                     xml_.namespaceDeclarations().size());
        if (scope_.Depth() > MaxDepth)
            xml_.raiseError(QStringLiteral("elements nest deeper than %1").arg(MaxDepth));
        else if (namespacesInScope_.back() > MaxNamespacesInScope)
            xml_.raiseError(
                QStringLiteral("more than %1 namespaces are declared").arg(MaxNamespacesInScope));
    } else if (token == QXmlStreamReader::EndElement) {
        scope_.Leave();
        namespacesInScope_.pop_back();
    } else if (token == QXmlStreamReader::DTD) {
        CheckDeclarations();
    }
    return token;
}

// The reader gives every element of the document each default attribute that the DTD declares,
// looking through all of them for every element, and reads an entity that holds markup as markup
// wherever it is used: feeds need neither, and both would escape the bound on attributes.
void FeedParser::CheckDeclarations() {
    if (xml_.text().contains(QLatin1String("<!ATTLIST")))
        xml_.raiseError(QStringLiteral("the DTD declares attribute lists"));
    for (const QXmlStreamEntityDeclaration& entity : xml_.entityDeclarations()) {
        if (entity.value().contains(u'<'))
            xml_.raiseError(QStringLiteral("the entity \"%1\" holds markup").arg(entity.name()));
    }
}

bool FeedParser::ReadRoot() {
    while (!xml_.atEnd()) {
        if (Next() == QXmlStreamReader::StartElement)
            return true;
    }
    return false;
}

SourceReading FeedParser::ReadFeed(const ItemPlace& items) {
    SourceReading reading;
    reading.What = SourceReading::Kind::Feed;
    std::size_t count = 0;
    // Read to the end even past the seventh item: a feed that is not well-formed fails whole.
    while (!xml_.atEnd()) {
        if (Next() != QXmlStreamReader::StartElement || scope_.Depth() != items.Depth ||
            xml_.name() != items.Name)
            continue;
        const ItemFields fields = ReadItem();
        if (count < reading.Rows.size()) {
            HeadlineRow& row = reading.Rows[count];
            row.Title = fields.Title ? TitleCaption(*fields.Title) : std::string();
            row.Link = fields.Link.empty() ? fields.Permalink : fields.Link;
        }
        ++count;
    }
    return xml_.hasError() ? NotWellFormed(xml_) : reading;
}

ItemFields FeedParser::ReadItem() {
    const int depth = scope_.Depth();
    const QString itemNamespace = xml_.namespaceUri().toString();
    ItemFields fields;
    while (!xml_.atEnd()) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::EndElement && scope_.Depth() < depth)
            break;
        if (token == QXmlStreamReader::StartElement && scope_.Depth() == depth + 1 &&
            xml_.namespaceUri() == itemNamespace)
            ReadItemField(fields, itemNamespace);
    }
    return fields;
}

void FeedParser::ReadItemField(ItemFields& fields, const QString& itemNamespace) {
    const QStringView name = xml_.name();
    const bool atom = itemNamespace == AtomNamespace;
    if (name == u"title" && !fields.Title) {
        fields.Title = Title();
    } else if (name == u"link" && atom) {
        if (fields.Link.empty() && IsAlternateLink())
            fields.Link = KeptLink(scope_.Current(),
                                   xml_.attributes().value(QLatin1String("href")).toString());
    } else if (name == u"link" && fields.Link.empty()) {
        const QUrl base = scope_.Current();
        fields.Link = KeptLink(base, ElementText());
    } else if (name == u"guid" && !atom && fields.Permalink.empty() &&
               xml_.attributes().value(QLatin1String("isPermaLink")).trimmed() != u"false") {
        const QUrl base = scope_.Current();
        fields.Permalink = KeptLink(base, ElementText());
    }
}

// The text of the element just started and of all elements inside it, its end element read too.
QString FeedParser::ElementText() {
    const int depth = scope_.Depth();
    QString text;
    while (!xml_.atEnd()) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::Characters)
            text += xml_.text();
        else if (token == QXmlStreamReader::EndElement && scope_.Depth() < depth)
            break;
    }
    return text;
}

// An Atom title of type "html" holds escaped markup; other titles are text (an "xhtml" one the
// text of its elements).
QString FeedParser::Title() {
    const bool html = xml_.namespaceUri() == AtomNamespace &&
                      xml_.attributes().value(QLatin1String("type")).trimmed() == u"html";
    const QString text = ElementText();
    return html ? TextOfHtml(text) : text;
}

// A link without rel counts as the alternate one.
bool FeedParser::IsAlternateLink() const {
    const QStringView rel = xml_.attributes().value(QLatin1String("rel")).trimmed();
    return rel.isEmpty() || rel == u"alternate" ||
           rel == u"http://www.iana.org/assignments/relation/alternate";
}

// What an answer that is no feed and names no usable feed is, in words: gzip bytes sent without
// their Content-Encoding and a feed link to a script are what users meet.
QString WhatThePlainPageIs(std::string_view answer, const std::optional<FeedLinkInPage>& link) {
    constexpr std::string_view GzipMagic = "\x1F\x8B";
    constexpr qsizetype ShownHrefLength = 100;
    if (answer.empty())
        return QStringLiteral("The answer is empty");
    if (answer.starts_with(GzipMagic))
        return QStringLiteral("The answer is gzip-compressed data that the server did not declare "
                              "as such (no Content-Encoding)");
    if (link) {
        const QString href = link->Href.size() > ShownHrefLength
                                 ? link->Href.left(ShownHrefLength) + QStringLiteral("...")
                                 : link->Href;
        return QStringLiteral("The page names its feed as \"%1\", which is no http or https "
                              "address, and holds no headline block")
            .arg(EscapeControls(href));
    }
    return QStringLiteral("The answer is neither an RSS or Atom feed nor a page that names one "
                          "or holds the headline block");
}

SourceReading PageReading(std::string_view answer, const QUrl& address) {
    SourceReading reading;
    const std::optional<FeedLinkInPage> link = FindFeedLink(answer);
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

SourceReading ReadDecodedSource(std::string_view answer, const QString& text, const QUrl& base) {
    if (HoldsCrowdedTag(
            std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size())),
            TagSyntax::Xml, MaxAttributesPerTag))
        throw CrowdedTagError();
    FeedParser parser(text, base);
    if (parser.ReadRoot()) {
        if (const std::optional<ItemPlace> items = ItemPlaceOf(parser.Xml()))
            return parser.ReadFeed(*items);
        if (parser.Xml().name().compare(u"html", Qt::CaseInsensitive) != 0)
            return Failure(QStringLiteral("The answer is XML of another kind (root element <%1>), "
                                          "not an RSS or Atom feed")
                               .arg(parser.Xml().qualifiedName()));
    } else if (DeclaresXml(text)) {
        return NotWellFormed(parser.Xml());
    }
    return PageReading(answer, base);
}

} // namespace

SourceReading ReadSource(std::string_view answer, std::string_view address) {
    const QUrl base(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
    std::string unknownEncoding;
    const std::optional<QString> text = DecodeAnswer(answer, unknownEncoding);
    if (!text)
        return Failure(QStringLiteral("The feed's encoding \"%1\" is not supported")
                           .arg(QString::fromStdString(unknownEncoding)));
    try {
        return ReadDecodedSource(answer, *text, base);
    } catch (const CrowdedTagError&) {
        return Failure(QStringLiteral("The answer holds a tag with more than %1 attributes, "
                                      "which is not read")
                           .arg(MaxAttributesPerTag));
    }
}
