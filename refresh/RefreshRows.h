#pragma once

// What a refresh makes of the answers it fetched: the rows to publish, or none. Rules over an
// answer's status and body only, no network and no form, so that tests can call them directly.

#include "HeadlineRow.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

// A failure status (IsFailureStatus) keeps the rows as they are: its body is an error page, and
// the component's failure handler has put the connection message into the first row instead.

// The rows of the compiled-in page's answer: the marker cut of the body, converted from EUC-JP
// in place; none for a failure status. Never raises.
std::optional<HeadlineRows> PageRowsToPublish(int statusCode, std::string body);

// What the answer of the source the user set gives.
struct SourceAnswerRows {
    std::optional<HeadlineRows> Rows; // to publish; none keeps the rows as they are
    std::vector<ItemTime> Dates;      // a feed's: one for each row that holds an item
    std::string FeedUrl;              // a page naming its feed: fetch this next, and no Rows
    std::string FeedTitle;            // a feed's own title, UTF-8; empty when it has none
};

// The answer of `source`, which the server sent as `contentType` (empty when it gave none): a
// feed's rows, the marker cut of a page without a feed, the address of the feed a page names, or
// no rows for a failure status. Raises Exception with the reader's
// message for an answer that cannot be read (a feed that is not well-formed, XML of another kind),
// and with what the answer is for one that no reading gives a row of (no feed, no usable feed
// link, no headline block); EAbort soon after `stop` is requested.
SourceAnswerRows SourceRowsToPublish(int statusCode, std::string body, const std::string& source,
                                     const std::string& contentType = {},
                                     std::stop_token stop = {});

// The answer of the feed that the page at `source` named as `feedUrl`: its rows, or none for a
// failure status, and never a FeedUrl. Raises Exception when it cannot be read or is no feed; a
// named feed is not followed further. EAbort soon after `stop` is requested.
SourceAnswerRows NamedFeedRowsToPublish(int statusCode, std::string body,
                                        const std::string& feedUrl, const std::string& source,
                                        const std::string& contentType = {},
                                        std::stop_token stop = {});

// An answer of a set source to read, away from the source's refresh: everything the reading
// needs and nothing of the source, so that it can be read on any thread.
struct AnswerToRead {
    int StatusCode = 0;
    std::string Body;
    std::string Url;         // the address that answered
    std::string Source;      // the source's address, which a named feed's messages name
    std::string ContentType; // empty when the server gave none
    bool NamedFeed = false;  // the feed a page named (or its remembered address): a feed or nothing
    // Whatever holds the body's place among those waiting to be read: freed once it is read.
    std::shared_ptr<void> Place = {};
};

// What reading an answer gave: the rows, or why none (UTF-8).
struct ReadOutcome {
    SourceAnswerRows Rows;
    std::optional<std::string> Failure;
};

// Reads `answer` as SourceRowsToPublish or NamedFeedRowsToPublish does; whatever they raise
// (std::bad_alloc included) becomes the Failure. A stop requested before or during the reading is
// a Failure too, which no one is meant to read.
ReadOutcome ReadAnswer(AnswerToRead answer, std::stop_token stop = {});

// Why the exception being handled failed a source, in UTF-8: an Exception's message (code page
// 932 converted), or what std::bad_alloc or another exception means. Only inside a catch.
std::string FailureTextOfCurrentException();
