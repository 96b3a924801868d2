#pragma once

// What the feed reader needs of HTML: pages read with libxml2's HTML parser in its streaming
// (SAX) form, which builds no tree, so memory stays bounded whatever the page's size or depth;
// HTML titles read by HtmlFragmentText, as libxml2 loses text after a stray end tag there.

#include <QString>
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string_view>

struct FeedLinkInPage {
    QString Href; // as written, relative or not
    QString Base; // the page's <base href>, empty when it has none
};

// The first <link rel="alternate" type="application/rss+xml" (or "application/atom+xml", or
// "application/feed+json")
// href="..."> of the page with a non-empty href; nothing when there is none. The page is read
// as UTF-8 (Latin-1 from a byte that is no UTF-8 on), whatever its meta tags say. Raises
// CrowdedTagError, without parsing, for a page with a tag of more than MaxAttributesPerTag
// attributes; so does TextOfHtml. Raises EAbort between 64 KiB pieces once stop is requested.
std::optional<FeedLinkInPage> FindFeedLink(std::string_view page, std::stop_token stop = {});

// The text of an HTML fragment (given as text), as HtmlFragmentText reads it.
QString TextOfHtml(const QString& fragment);

// The most attributes the HTML parser gives any one start tag of bytes, parsed as the two reads
// above parse them but without the bound on attributes: what that bound is checked against.
std::size_t MostAttributesOnATag(std::string_view bytes);

// Readies the HTML parser's shared state: once on the GUI thread before threads of their own read
// sources at once; any further call does nothing.
void PrepareReading();
