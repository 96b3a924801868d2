#include "HtmlScan.h"

#include "ByteRules.h"
#include "CrowdedTags.h"
#include "HtmlText.h"
#include "ReadingStop.h"

#include <QStringList>
#include <algorithm>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <memory>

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
            type == QLatin1String("application/atom+xml") ||
            type == QLatin1String("application/feed+json"));
}

// What one parse has spent. libxml2 looks through every open element for each end tag that
// matches none of them, so thousands of unclosed tags and then stray end tags take it hours: the
// parse stops once elements nest deeper than pages do or its complaints run into the thousands.
struct HtmlParse {
    htmlParserCtxtPtr Parser = nullptr;
    startElementSAXFunc OnElement = nullptr; // the scan's own
    int Depth = 0;
    int Complaints = 0;
    bool Stopped = false;
    std::stop_token Cancel; // a stop asked for from outside, looked at between pieces
};

constexpr int MaxHtmlDepth = 256;
constexpr int MaxHtmlComplaints = 100000;

void Stop(HtmlParse& parse) {
    parse.Stopped = true;
    xmlStopParser(parse.Parser);
}

void OnStart(void* context, const xmlChar* name, const xmlChar** attributes) {
    auto& parse = *static_cast<HtmlParse*>(context);
    if (++parse.Depth > MaxHtmlDepth)
        Stop(parse);
    else if (parse.OnElement != nullptr)
        parse.OnElement(context, name, attributes);
}

void OnEnd(void* context, const xmlChar* /*name*/) {
    --static_cast<HtmlParse*>(context)->Depth;
}

void OnComplaint(void* context, const char* /*format*/, ...) {
    auto& parse = *static_cast<HtmlParse*>(context);
    if (++parse.Complaints > MaxHtmlComplaints)
        Stop(parse);
}

struct LinkScan : HtmlParse {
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

// Runs the HTML parser over bytes, calling the handler's callbacks with parse, up to where it
// stops; the parser reports no errors, and reaches nothing outside the bytes. The bytes are read as
// UTF-8, and as Latin-1 from the first byte that is no UTF-8 on: neither a meta tag nor a guess may
// switch the parser to an encoding in which the bytes the tag count looks at mean something else.
void ParseAnyHtml(htmlSAXHandler& handler, HtmlParse& parse, std::string_view bytes) {
    parse.OnElement = handler.startElement;
    handler.startElement = OnStart;
    handler.endElement = OnEnd;
    handler.error = OnComplaint;
    xmlInitParser();
    const std::unique_ptr<htmlParserCtxt, decltype(&htmlFreeParserCtxt)> parser(
        htmlCreatePushParserCtxt(&handler, &parse, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8),
        htmlFreeParserCtxt);
    if (parser == nullptr)
        return;
    parse.Parser = parser.get();
    htmlCtxtUseOptions(parser.get(), HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                                         HTML_PARSE_NOIMPLIED | HTML_PARSE_IGNORE_ENC);
    constexpr std::size_t Chunk = 1 << 16;
    for (std::size_t done = 0; done < bytes.size() && !parse.Stopped; done += Chunk) {
        EndIfStopped(parse.Cancel);
        const std::size_t size = std::min(Chunk, bytes.size() - done);
        htmlParseChunk(parser.get(), bytes.data() + done, static_cast<int>(size), 0);
    }
    htmlParseChunk(parser.get(), nullptr, 0, 1);
}

void ParseHtml(htmlSAXHandler& handler, HtmlParse& parse, std::string_view bytes) {
    if (HoldsCrowdedTag(bytes, TagSyntax::Html, MaxAttributesPerTag))
        throw CrowdedTagError();
    ParseAnyHtml(handler, parse, bytes);
}

struct AttributeCount : HtmlParse {
    std::size_t Most = 0;
};

void OnCountedElement(void* context, const xmlChar* /*name*/, const xmlChar** attributes) {
    std::size_t count = 0;
    for (const xmlChar** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2)
        ++count;
    auto& counted = *static_cast<AttributeCount*>(context);
    counted.Most = std::max(counted.Most, count);
}

} // namespace

std::optional<FeedLinkInPage> FindFeedLink(std::string_view page, std::stop_token stop) {
    htmlSAXHandler handler{};
    handler.startElement = OnLinkScanElement;
    LinkScan scan;
    scan.Cancel = std::move(stop);
    ParseHtml(handler, scan, page);
    if (scan.Found)
        scan.Found->Base = scan.Base;
    return scan.Found;
}

QString TextOfHtml(const QString& fragment) {
    const std::u16string_view text(QStringView(fragment).utf16(),
                                   static_cast<std::size_t>(fragment.size()));
    if (HoldsCrowdedTag(text, TagSyntax::Html, MaxAttributesPerTag))
        throw CrowdedTagError(); // the same bound for a title as for the page it could be
    return QString::fromStdU16String(HtmlFragmentText(text));
}

std::size_t MostAttributesOnATag(std::string_view bytes) {
    htmlSAXHandler handler{};
    handler.startElement = OnCountedElement;
    AttributeCount count;
    ParseAnyHtml(handler, count, bytes);
    return count.Most;
}

void PrepareReading() {
    xmlInitParser();
}
