/*
 * Reads subscription lists from OPML and writes them back. ReadOpml refuses oversized input,
 * decodes it and rejects tags with too many attributes before Parse streams the XML. Parse checks
 * DTD expansion after each token, bounds nesting, tests the root element, and passes each
 * outline's xmlUrl to Take, which sorts it into sources, private addresses or counts. Any refusal
 * replaces what Parse gathered with an OpmlReading that holds only Error. WriteOpml builds a flat
 * OPML 2.0 body with one outline per feed.
 */
#include "Opml.h"

#include "AddressReach.h"
#include "CrowdedTags.h"
#include "EntityExpansion.h"
#include "FeedText.h"
#include "HttpUrl.h"
#include "ReadingCaps.h"

#include <QCoreApplication>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <optional>

namespace {

// A subscription list is read under the feed reader's caps (ReadingCaps.h), as a feed is.

OpmlReading Refused(const QString& fault) {
    OpmlReading reading;
    reading.Error =
        QCoreApplication::translate("Opml", "The file is not OPML that can be read: %1").arg(fault);
    return reading;
}

// Duplicates are sought in both kept lists, so an address is kept once overall. Private addresses
// are kept whatever maxSources is, and addresses past the cap are counted but not kept, so each
// repeat of one counts again in LeftOut.
void Take(OpmlReading& reading, QStringView xmlUrl, std::size_t maxSources) {
    const std::optional<std::string> url = WebUrl(QUrl(xmlUrl.trimmed().toString()));
    if (!url) {
        ++reading.NotWebUrls;
        return;
    }
    if (std::ranges::find(reading.Sources, *url) != reading.Sources.end() ||
        std::ranges::find(reading.PrivateAddresses, *url) != reading.PrivateAddresses.end())
        return;
    if (HostNamesPrivateNetwork(UrlHost(*url)))
        reading.PrivateAddresses.push_back(*url);
    else if (reading.Sources.size() < maxSources)
        reading.Sources.push_back(*url);
    else
        ++reading.LeftOut;
}

// The value of the outline's xmlUrl, whatever case the writer spelled it in.
std::optional<QStringView> XmlUrl(const QXmlStreamAttributes& attributes) {
    // The first matching attribute wins. An outline without one, such as a folder, gives nothing,
    // while the stream still reaches its child outlines, which flattens folders.
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (attribute.name().compare(u"xmlUrl", Qt::CaseInsensitive) == 0)
            return attribute.value();
    }
    return std::nullopt;
}

QString Parse(const QString& text, OpmlReading& reading, std::size_t maxSources) {
    QXmlStreamReader xml(text);
    DtdRules dtd;
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Runs after every token with the text not yet read; clamping the offset to the text's
        // length keeps sliced within it.
        dtd.Check(xml, QStringView(text).sliced(std::min(xml.characterOffset(), text.size())),
                  {MaxTextSize, MaxEntityReferences});
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            if (++depth > MaxDepth)
                return QCoreApplication::translate("Opml", "its outlines nest deeper than %1")
                    .arg(MaxDepth);
            // Only the first element is tested, by its local name, so a prefixed root passes too;
            // the message shows the name as written.
            if (depth == 1 && xml.name() != u"opml")
                return QCoreApplication::translate("Opml", "its root element is <%1>, not <opml>")
                    .arg(xml.qualifiedName());
            // Outlines are taken at any depth and under any parent.
            if (xml.name() == u"outline")
                if (const std::optional<QStringView> url = XmlUrl(xml.attributes()))
                    Take(reading, *url, maxSources);
        }
    }
    // Expansion is judged once the stream has ended or stopped on an error, and before that error,
    // so an over-expanding document reports the expansion.
    if (dtd.ExpandsTooFar())
        return QCoreApplication::translate(
                   "Opml", "it expands to more than 8 MiB of text or references its "
                           "entities more than %1 times")
            .arg(MaxEntityReferences);
    // A custom error keeps its own message; any other gets the line where the reader stopped.
    if (xml.error() == QXmlStreamReader::CustomError)
        return xml.errorString();
    if (xml.hasError())
        return QCoreApplication::translate("Opml", "it is not well-formed XML (line %1: %2)")
            .arg(xml.lineNumber())
            .arg(xml.errorString());
    // An empty string means the document was read.
    return {};
}

} // namespace

OpmlReading ReadOpml(std::string_view document, std::size_t maxSources) {
    // The size cap comes before decoding, so no oversized document is converted.
    if (document.size() > MaxAnswerBytes)
        return Refused(QCoreApplication::translate("Opml", "it is larger than 8 MiB"));
    std::string unknownEncoding;
    // The encoding name DecodeAnswer reports comes from the file, so it passes through
    // EscapeControls before it joins the message.
    const std::optional<QString> text = DecodeAnswer(document, {}, unknownEncoding);
    if (!text)
        return Refused(QCoreApplication::translate("Opml", "its encoding \"%1\" is unknown")
                           .arg(EscapeControls(QString::fromStdString(unknownEncoding))));
    // A view over the decoded text, valid while text lives, for the attribute scan that runs
    // before any XML parse.
    const std::u16string_view units(QStringView(*text).utf16(),
                                    static_cast<std::size_t>(text->size()));
    if (HoldsCrowdedTag(units, TagSyntax::Xml, MaxAttributesPerTag))
        return Refused(QCoreApplication::translate("Opml", "a tag holds more than %1 attributes")
                           .arg(MaxAttributesPerTag));
    OpmlReading reading;
    // Parse may have filled reading before it failed; a refusal discards all of that.
    if (const QString fault = Parse(*text, reading, maxSources); !fault.isEmpty())
        return Refused(fault);
    return reading;
}

QByteArray WriteOpml(const std::vector<OpmlFeed>& feeds) {
    QByteArray document;
    // A QXmlStreamWriter on a QByteArray writes UTF-8.
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("opml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("head"));
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("Marquel sources"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("body"));
    for (const OpmlFeed& feed : feeds) {
        const QString url = QString::fromStdString(feed.Url);
        // The same title goes into both text and title, and an unknown title falls back to the
        // address.
        const QString title = feed.Title.isEmpty() ? url : feed.Title;
        xml.writeEmptyElement(QStringLiteral("outline"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("rss"));
        xml.writeAttribute(QStringLiteral("text"), title);
        xml.writeAttribute(QStringLiteral("title"), title);
        xml.writeAttribute(QStringLiteral("xmlUrl"), url);
    }
    // writeEndDocument closes the body and opml elements still open.
    xml.writeEndDocument();
    return document;
}
