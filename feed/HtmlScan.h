#pragma once

// What the feed reader needs of HTML, read with libxml2's HTML parser in its streaming (SAX)
// form: it builds no tree, so memory stays bounded whatever the page's size or depth.

#include <QString>
#include <optional>
#include <string_view>

struct FeedLinkInPage {
    QString Href; // as written, relative or not
    QString Base; // the page's <base href>, empty when it has none
};

// The first <link rel="alternate" type="application/rss+xml" (or "application/atom+xml")
// href="..."> of the page with a non-empty href; nothing when there is none.
std::optional<FeedLinkInPage> FindFeedLink(std::string_view page);

// The text of an HTML fragment (given as text): tags dropped, character references decoded.
QString TextOfHtml(const QString& fragment);
