#pragma once

// Subscription lists in OPML, the form feed readers move their sources in: read from OPML 1.0
// and 2.0, written as OPML 2.0. Qt Core only.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct OpmlReading {
    // The absolute http or https addresses of the outlines' xmlUrl, in document order with folders
    // flattened, each once, at most the number asked for.
    std::vector<std::string> Sources;
    std::size_t LeftOut = 0;    // further addresses past that number
    std::size_t NotWebUrls = 0; // xmlUrl values that are no absolute http or https address
    // Addresses left out because they name this machine or a private network as written: a file
    // is no one's word that such a service is meant to be asked. Each once, in document order.
    std::vector<std::string> PrivateAddresses;
    QString Error; // why the file was refused; empty when it was read
};

// The sources an OPML document lists, at most maxSources of them, none on this machine or a
// private network. A document that is no OPML,
// is malformed, or is over the feed reader's caps (8 MiB, entity expansion, attributes on a tag,
// nesting) gives no sources and an Error. Never raises.
OpmlReading ReadOpml(std::string_view document, std::size_t maxSources);

struct OpmlFeed {
    std::string Url; // absolute http or https, ASCII
    QString Title;   // the feed's own title; empty when not known yet
};

// An OPML 2.0 document in UTF-8 listing the feeds in order, each outline titled by its feed's
// title, or by its address while that is not known.
QByteArray WriteOpml(const std::vector<OpmlFeed>& feeds);
