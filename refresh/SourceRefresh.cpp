#include "SourceRefresh.h"

#include "Cp932Conversion.h"
#include "Exception.h"
#include "FeedText.h"
#include "HttpAnswer.h"
#include "RefreshRows.h"
#include "SourceCacheFile.h"
#include "StatusText.h"
#include "Turns.h"

#include <utility>

namespace {

// The cache keeps titles as UTF-8 text, whichever kind the answer gave (a page's headline block
// is code page 932), and gives them back as UTF-8.
CachedRows ToCache(const HeadlineRows& rows, const std::vector<ItemTime>& dates) {
    CachedRows cached;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const HeadlineRow& from = rows[row];
        cached[row] = {from.TitleEncoding == TextEncoding::Utf8 ? from.Title
                                                                : Cp932ToUtf8(from.Title),
                       from.Link, row < dates.size() ? dates[row] : std::nullopt};
    }
    return cached;
}

HeadlineRows FromCache(const CachedRows& cached) {
    HeadlineRows rows;
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = {cached[row].Title, cached[row].Link, TextEncoding::Utf8};
    return rows;
}

// A start under a wait with nothing cached shows the window, its first row saying until when.
HeadlineRows WaitRows(const std::string& url, TimePoint notBefore) {
    HeadlineRows rows;
    for (HeadlineRow& row : rows)
        row.TitleEncoding = TextEncoding::Utf8;
    rows[0].Title = TitleCaption(QString::fromStdString(WaitMessage(url, notBefore)));
    return rows;
}

// The answer's body moves into the reading, which no one else needs after this; the body's place
// is free again once it is read.
SourceAnswerRows ReadAnswer(FetchAnswer& answer, const std::string& url,
                            const std::string& contentType) {
    const ReadingTurn turn;
    const std::shared_ptr<void> place = std::move(answer.Place);
    return SourceRowsToPublish(answer.StatusCode, std::move(answer.Body), url, contentType);
}

SourceAnswerRows ReadNamedFeed(FetchAnswer& answer, const std::string& url,
                               const std::string& source, const std::string& contentType) {
    const ReadingTurn turn;
    const std::shared_ptr<void> place = std::move(answer.Place);
    return NamedFeedRowsToPublish(answer.StatusCode, std::move(answer.Body), url, source,
                                  contentType);
}

} // namespace

TimePoint SourceRefresh::SystemNow() {
    return std::chrono::floor<std::chrono::seconds>(Clock::now());
}

SourceRefresh::SourceRefresh(const std::string& source, TimeSource now)
    : Source(SplitLogin(source).Address), Login(SplitLogin(source).Login), Now(std::move(now)),
      State(LoadSourceState(Source)) {
    LimitToNow(State, Now());
    Saved = State;
}

std::optional<TimePoint> SourceRefresh::AskedToWaitUntil() const {
    if (State.NotBefore > Now())
        return State.NotBefore;
    return std::nullopt;
}

std::optional<HeadlineRows> SourceRefresh::Refresh(TNMHTTP& http) {
    ComponentFetch fetch(http, Login, Source);
    return Refresh(fetch);
}

std::optional<HeadlineRows> SourceRefresh::Refresh(SourceFetch& fetch) {
    const bool start = !std::exchange(Started, true);
    const TimePoint now = Now();
    Failure.clear();
    const bool revalidate = std::exchange(Revalidate, false);
    if (!(revalidate ? MayRevalidate(State, now) : MayAsk(State, now)))
        return Held(State.Rows ? Reply::Unchanged : Reply::Wait, start,
                    AddressToAsk(State, Source, now));
    try {
        std::optional<HeadlineRows> rows = Fetch(fetch, now, start);
        Save();
        return rows;
    } catch (...) {
        Save(); // what the answers said holds even when the refresh failed
        throw;
    }
}

std::optional<HeadlineRows> SourceRefresh::Fetch(SourceFetch& fetch, TimePoint now, bool start) {
    std::string url = AddressToAsk(State, Source, now);
    try {
        return FetchFrom(fetch, url, now, start);
    } catch (const EAbort&) {
        throw; // the program ends: nothing failed
    } catch (const Exception&) {
        // Any failure of a remembered address (no answer, TLS, not a feed) forgets it: one answer
        // must not keep the source itself from being asked.
        NoteFailure(State, url);
        throw;
    }
}

// `url` is updated to the address asked last, the feed a page names once it is asked.
std::optional<HeadlineRows> SourceRefresh::FetchFrom(SourceFetch& fetch, std::string& url,
                                                     TimePoint now, bool start) {
    const bool askedFeed = url == State.FeedUrl;
    const bool askedMove = !askedFeed && url == State.MovedTo;
    Asked asked = Ask(fetch, url, now,
                      (askedFeed && State.FeedPublicOnly) || (askedMove && State.MovePublicOnly));
    if (asked.Kind == Reply::Content && !askedFeed) {
        SourceAnswerRows answer = ReadAnswer(asked.Answer, url, Last.ContentType);
        if (answer.FeedUrl.empty()) {
            ForgetNamedFeed(State);
            return Took(std::move(answer), now);
        }
        // A page on a public host may not name a feed on this machine or a private network.
        const bool publicOnly = asked.Answer.StartedOnPublicHost;
        NoteNamedFeed(State, answer.FeedUrl, now, publicOnly);
        url = std::move(answer.FeedUrl);
        asked = Ask(fetch, url, now, publicOnly);
    }
    if (asked.Kind != Reply::Content)
        return Held(asked.Kind, start, url);
    return Took(ReadNamedFeed(asked.Answer, url, Source, Last.ContentType), now);
}

SourceRefresh::Asked SourceRefresh::Ask(SourceFetch& fetch, const std::string& url, TimePoint now,
                                        bool publicOnly) {
    FetchAnswer answer = fetch.Get(url, ConditionalLinesFor(State, url, Source), publicOnly);
    Last = HeaderValues::Of(answer.Header);
    const int status = answer.StatusCode;
    if (IsFailureStatus(status) && !AsksToWait(status)) {
        NoteFailure(State, url);
        Failure = Utf8ToCp932(FailureStatusText(status));
        return {Reply::Failed, {}};
    }
    // A move is remembered once the new address answers as a server that is there.
    if (!answer.MovedTo.empty())
        NoteMovedForGood(State, Source, url, answer.MovedTo, answer.StartedOnPublicHost);
    if (status == 304) {
        NoteNotModified(State, Last.Fields(), now);
        Succeeded = now;
        return {Reply::Unchanged, {}};
    }
    if (AsksToWait(status)) {
        NoteAskedToWait(State, Last.Fields(), now);
        return {Reply::Wait, {}};
    }
    return {Reply::Content, std::move(answer)};
}

std::optional<HeadlineRows> SourceRefresh::Took(SourceAnswerRows answer, TimePoint now) {
    if (answer.Rows) {
        NoteRows(State, Last.Fields(), ToCache(*answer.Rows, answer.Dates), now);
        Succeeded = now;
        State.Title = std::move(answer.FeedTitle);
    }
    return std::move(answer.Rows);
}

std::optional<HeadlineRows> SourceRefresh::Held(Reply reply, bool start,
                                                const std::string& url) const {
    // Once running, the labels hold the rows; only a start needs them from the cache.
    if (!start || reply == Reply::Failed)
        return std::nullopt;
    if (State.Rows)
        return FromCache(*State.Rows);
    if (reply == Reply::Wait)
        return WaitRows(url, State.NotBefore);
    return std::nullopt;
}

void SourceRefresh::Save() {
    if (State == Saved)
        return;
    SaveSourceState(State, Source); // a cache that cannot be written costs a full request
    Saved = State;
}

SourceRefresh::HeaderValues SourceRefresh::HeaderValues::Of(const std::string& head) {
    const auto field = [&](std::string_view name) {
        return HeaderFieldIn(head, name);
    };
    return {field("ETag"), field("Last-Modified"), field("Cache-Control"), field("Expires"),
            field("Date"), field("Age"),           field("Retry-After"),   field("Content-Type")};
}

AnswerFields SourceRefresh::HeaderValues::Fields() const {
    return {ETag, LastModified, {CacheControl, Expires, Date, Age}, RetryAfter};
}
