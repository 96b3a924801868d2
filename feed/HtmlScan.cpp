#include "HtmlScan.h"

#include "ByteRules.h"
#include "CrowdedTags.h"

#include <QStringList>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

namespace {

QString FromXml(const xmlChar* text) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

QString AttributeValue(const xmlChar** attributes, const char* wanted) {
    for (const xmlChar** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2) {
        if (xmlStrcasecmp(pair[0], reinterpret_cast<const xmlChar*>(wanted)) == 0)
            return pair[1] != nullptr ? FromXml(pair[1]) : QString();
    }
    return {};
}

bool NamesAFeed(const xmlChar** attributes) {
    const QStringList rel =
        AttributeValue(attributes, "rel").toLower().split(u' ', Qt::SkipEmptyParts);
    const QString type = AttributeValue(attributes, "type").section(u';', 0, 0).trimmed().toLower();
    return rel.contains(QLatin1String("alternate")) &&
           (type == QLatin1String("application/rss+xml") ||
            type == QLatin1String("application/atom+xml"));
}

struct LinkScan {
    std::optional<FeedLinkInPage> Found;
    QString Base;
    bool BaseSeen = false;
};

void OnLinkScanElement(void* context, const xmlChar* name, const xmlChar** attributes) {
    auto& scan = *static_cast<LinkScan*>(context);
    const auto* tag = reinterpret_cast<const char*>(name);
    if (EqualIgnoringAsciiCase(tag, "base") && !scan.BaseSeen) {
        scan.BaseSeen = true;
        scan.Base = AttributeValue(attributes, "href").trimmed();
    } else if (EqualIgnoringAsciiCase(tag, "link") && !scan.Found && NamesAFeed(attributes)) {
        const QString href = AttributeValue(attributes, "href").trimmed();
        if (!href.isEmpty())
            scan.Found = FeedLinkInPage{href, {}};
    }
}

void OnText(void* context, const xmlChar* text, int length) {
    static_cast<QString*>(context)->append(
        QString::fromUtf8(reinterpret_cast<const char*>(text), length));
}

// Runs the HTML parser over bytes, calling the handler's callbacks with context; the parser
// reports no errors, and reaches nothing outside the bytes. The bytes are read as UTF-8, and as
// Latin-1 from the first byte that is no UTF-8 on: neither a meta tag nor a guess may switch the
// parser to an encoding in which the bytes the tag count looks at mean something else.
void ParseHtml(htmlSAXHandler& handler, void* context, std::string_view bytes) {
    if (HoldsCrowdedTag(bytes, TagSyntax::Html, MaxAttributesPerTag))
        throw CrowdedTagError();
    xmlInitParser();
    htmlParserCtxtPtr parser =
        htmlCreatePushParserCtxt(&handler, context, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
    if (parser == nullptr)
        return;
    htmlCtxtUseOptions(parser, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                                   HTML_PARSE_NOIMPLIED | HTML_PARSE_IGNORE_ENC);
    constexpr std::size_t Chunk = 1 << 16;
    for (std::size_t done = 0; done < bytes.size(); done += Chunk) {
        const std::size_t size = std::min(Chunk, bytes.size() - done);
        htmlParseChunk(parser, bytes.data() + done, static_cast<int>(size), 0);
    }
    htmlParseChunk(parser, nullptr, 0, 1);
    htmlFreeParserCtxt(parser);
}

} // namespace

std::optional<FeedLinkInPage> FindFeedLink(std::string_view page) {
    htmlSAXHandler handler{};
    handler.startElement = OnLinkScanElement;
    LinkScan scan;
    ParseHtml(handler, &scan, page);
    if (scan.Found)
        scan.Found->Base = scan.Base;
    return scan.Found;
}

QString TextOfHtml(const QString& fragment) {
    htmlSAXHandler handler{};
    handler.characters = OnText;
    handler.ignorableWhitespace = OnText;
    QString text;
    const QByteArray utf8 = fragment.toUtf8();
    ParseHtml(handler, &text,
              std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return text;
}
