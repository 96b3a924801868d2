#pragma once

// Reads the answer of a source the user sets by what it holds, not by its address: an RSS 2.0,
// RSS 1.0, Atom 1.0, Atom 0.3 or JSON Feed gives the seven rows, an HTML page may name the feed to
// read instead. Qt Core only; no GUI.

#include "HeadlineMerge.h"
#include "HeadlineParser.h"

#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

struct SourceReading {
    enum class Kind {
        Feed,           // Rows hold the first seven items
        PageNamingFeed, // an HTML page whose alternate link names a feed: FeedUrl
        PlainPage,      // any other page: the caller cuts it by its markers
        Failure,        // Message says what was wrong
    };
    Kind What = Kind::PlainPage;
    HeadlineRows Rows;
    std::vector<ItemTime> Dates; // one for each row that holds an item, in row order
    std::string FeedUrl;         // absolute http or https, ASCII
    std::string FeedTitle;       // a feed's own title, UTF-8 plain text; empty when it has none
    // Code page 932. For a PlainPage, what the answer is, for when its marker cut gives no rows.
    std::string Message;
};

// The reading of answer, which came from address (an absolute http or https URL that relative
// links are resolved against) with the Content-Type contentType (empty when it had none). The
// answer's encoding is its byte-order mark's, else the charset of an XML media type's
// Content-Type, else its XML declaration's, else UTF-8. What browsers recover is recovered: HTML's
// named references, a "&" that starts no reference, characters XML forbids (dropped) and a feed
// cut short (the items complete before the cut). Row titles are UTF-8 captions (a literal "&"
// doubled so the label draws it; bytes that form no character of the feed's encoding read as "〓");
// row links are absolute http or https URLs in ASCII, or empty. An item without a title or a usable
// link leaves that part of its row empty; rows after the last item are empty. An item's date is its
// RSS pubDate, Atom published, Atom 0.3 issued or created, or JSON date_published, else its
// dc:date, Atom updated, Atom 0.3 modified or JSON date_modified. Raises only EAbort, and only
// once stop has been requested: the reading looks at it every few thousand tokens or 64 KiB.
SourceReading ReadSource(std::string_view answer, std::string_view address,
                         std::string_view contentType = {}, std::stop_token stop = {});
