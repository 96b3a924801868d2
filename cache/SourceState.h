#pragma once

// What Marquel remembers of a source the user set, between refreshes and across restarts, and how
// each kind of answer changes it. Pure rules, no Qt and no network.

#include "CacheRules.h"
#include "HeadlineRow.h"

#include <array>
#include <optional>
#include <string>

// A row as the cache keeps it: the title as UTF-8 text, the link as the bytes it was, and the
// date of its item, so that the items of several sources merge by date from the cache too.
struct CachedRow {
    std::string Title;
    std::string Link;
    ItemTime Date = {};
    bool operator==(const CachedRow&) const = default;
};
using CachedRows = std::array<CachedRow, HeadlineRowCount>;

// A page that names its feed is asked again this often; in between the feed is asked directly.
inline constexpr std::chrono::seconds FeedRediscovery = std::chrono::hours(1);

struct SourceState {
    std::string MovedTo; // where the source moved for good (301, 308); empty: it did not
    // Made by a source on a public host: where it moved may not lead to this machine or a
    // private network, however its name resolves later.
    bool MovePublicOnly = false;
    std::string FeedUrl;     // the feed the source page names; empty: the source gives the rows
    TimePoint FeedNamedAt{}; // when the page last named it
    // Named by a page on a public host: the feed may not lead to this machine or a private network.
    bool FeedPublicOnly = false;
    AnswerValidators Validators;    // of the answer that gave Rows; only sent while there are Rows
    TimePoint FreshUntil{};         // no request before this while there are Rows
    TimePoint NotBefore{};          // no request before this: the server asked us to wait
    std::chrono::seconds BackOff{}; // the last wait of our own; zero after a success
    std::optional<CachedRows> Rows; // of the last good answer
    std::string Title;              // the feed's own, of the last good answer; UTF-8, may be empty
    bool operator==(const SourceState&) const = default;
};

// The header fields of an answer that the state keeps; empty when absent.
struct AnswerFields {
    std::string_view ETag = {};
    std::string_view LastModified = {};
    FreshnessFields Freshness = {};
    std::string_view RetryAfter = {};
};

// False while the last answer is fresh (and its rows are at hand) or the server asked to wait.
bool MayAsk(const SourceState& state, TimePoint now);

// For a refresh the user asked for: false only while the server asked to wait. A fresh answer is
// asked again conditionally, as a browser's reload does.
bool MayRevalidate(const SourceState& state, TimePoint now);

// The address to ask: the named feed while it was named within FeedRediscovery, else where the
// source moved, else the source.
std::string AddressToAsk(const SourceState& state, const std::string& source, TimePoint now);

// The conditional header lines for a request to `url`: only for the address whose answer gave
// the rows at hand, and only when there are rows to keep on a 304.
std::vector<std::string> ConditionalLinesFor(const SourceState& state, const std::string& url,
                                             const std::string& source);

// A page named `feedUrl` as its feed at `now`, from a public host or not; the validators go when
// the feed changed.
void NoteNamedFeed(SourceState& state, const std::string& feedUrl, TimePoint now, bool publicOnly);
// The answer that gave `rows` came from the source itself, or from where it moved.
void ForgetNamedFeed(SourceState& state);
// `from` (the source, where it moved, or the named feed) moved for good to `to`, in a Get that
// began on a public host (publicOnly) or not.
void NoteMovedForGood(SourceState& state, const std::string& source, const std::string& from,
                      const std::string& to, bool publicOnly);
// `url` failed (400 and above other than a wait, no answer, not read): a remembered address that
// fails is forgotten, so that the next refresh asks the source itself again, and the validators
// go, so that it asks unconditionally.
void NoteFailure(SourceState& state, const std::string& url);

// A good answer with rows (their items' dates kept within BoundedItemTime; an answer whose rows
// hold no item keeps neither validators nor freshness, so the next tick asks again); a 304 for
// the rows at hand; a 429 or 503.
void NoteRows(SourceState& state, const AnswerFields& fields, CachedRows rows, TimePoint now);
void NoteNotModified(SourceState& state, const AnswerFields& fields, TimePoint now);
void NoteAskedToWait(SourceState& state, const AnswerFields& fields, TimePoint now);

// Brings stored times within the caps as seen from `now`: a file written before the clock was
// set back, or edited by hand, cannot hold the source back for longer than a fresh answer could,
// nor keep its items on top with dates BoundedItemTime would not take.
void LimitToNow(SourceState& state, TimePoint now);

// The box of a start that has no rows and may not ask: "... allows the next request at ...",
// the time in local time; UTF-8.
std::string WaitMessage(const std::string& url, TimePoint notBefore);
