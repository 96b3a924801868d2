/*
 * Runs one source's refresh as a chain of steps over the state loaded from its cache file. Begin
 * decides from that state whether to ask at all, and if so builds the Get. Answered sorts the
 * answer into content, unchanged, wait or failure. Read takes the rows, or follows the feed a page
 * named with a second Get under the same deadline. Every path goes through End, which writes the
 * state when it changed and records how the source fared. Current holds one pass's time, deadline
 * and last address, so each step relies on the address the latest Begin or RequestFor stored.
 */
#include "SourceRefresh.h"

#include "Cp932Conversion.h"
#include "Exception.h"
#include "FeedText.h"
#include "HttpAnswer.h"
#include "RefreshRows.h"
#include "SourceCacheFile.h"
#include "StatusText.h"
#include "TextOf.h"

#include <utility>

namespace {

// The cache keeps titles as UTF-8 text, whichever kind the answer gave (a page's headline block
// is code page 932), and gives them back as UTF-8.
CachedRows ToCache(const HeadlineRows& rows, const std::vector<ItemTime>& dates) {
    // A row past the end of dates is cached without a date, so a reading that gave fewer dates
    // than rows still caches every row.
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
    // Every cached title is UTF-8 already, so each row is marked UTF-8 and nothing is converted.
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = {cached[row].Title, cached[row].Link, TextEncoding::Utf8};
    return rows;
}

// A start under a wait with nothing cached shows the window, its first row saying until when.
HeadlineRows WaitRowsFor(const std::string& url, TimePoint notBefore) {
    HeadlineRows rows;
    // Every row, the empty ones included, is marked UTF-8, so none of them goes through the code
    // page 932 conversion.
    for (HeadlineRow& row : rows)
        row.TitleEncoding = TextEncoding::Utf8;
    rows[0].Title = TitleCaption(QString::fromStdString(WaitMessage(url, notBefore)));
    return rows;
}

} // namespace

TimePoint SourceRefresh::SystemNow() {
    return std::chrono::floor<std::chrono::seconds>(Clock::now());
}

SourceRefresh::SourceRefresh(const std::string& source, TimeSource now)
    : Source(SplitLogin(source).Address), Login(SplitLogin(source).Login), Now(std::move(now)),
      State(LoadSourceState(Source)) {
    // Saved is taken after the limit, so this adjustment alone is never written; Save writes it
    // only along with a change a refresh makes.
    LimitToNow(State, Now());
    Saved = State;
}

std::optional<TimePoint> SourceRefresh::AskedToWaitUntil() const {
    // Strictly later: a wait that ends exactly at the clock's time no longer holds.
    if (State.NotBefore > Now())
        return State.NotBefore;
    return std::nullopt;
}

std::optional<HeadlineRows> SourceRefresh::WaitRows() const {
    const std::optional<TimePoint> until = AskedToWaitUntil();
    // Cached rows win over the wait notice: with rows, a start shows them instead, as Held does.
    if (!until || State.Rows)
        return std::nullopt;
    return WaitRowsFor(AddressToAsk(State, Source, Now()), *until);
}

SourceStep SourceRefresh::Begin(bool revalidate, Deadline deadline) {
    Current = Pass{};
    Current.Now = Now();
    // Start is true only for the first Begin after construction or after Restart.
    Current.Start = !std::exchange(Started, true);
    Current.Until = deadline;
    const std::string url = AddressToAsk(State, Source, Current.Now);
    if (!(revalidate ? MayRevalidate(State, Current.Now) : MayAsk(State, Current.Now))) {
        // The address is kept even when nothing is asked, so that Held's wait rows name it.
        Current.Url = url;
        return Held(State.Rows ? Reply::Unchanged : Reply::Wait);
    }
    // Only the remembered feed or move can be limited to public hosts, and only when a public host
    // gave it; the source's own address never is.
    const bool askedFeed = url == State.FeedUrl;
    const bool askedMove = !askedFeed && url == State.MovedTo;
    return RequestFor(url, askedFeed,
                      (askedFeed && State.FeedPublicOnly) || (askedMove && State.MovePublicOnly));
}

SourceStep SourceRefresh::Answered(HttpOutcome outcome) {
    if (!outcome.Answer) {
        // Any failure of a remembered address (no answer, TLS, not a feed) forgets it: one answer
        // must not keep the source itself from being asked.
        NoteFailure(State, Current.Url);
        return Failed(outcome.Failure ? std::move(outcome.Failure->Text) : std::string());
    }
    GetAnswer& answer = *outcome.Answer;
    const Reply reply = Ask(answer);
    if (reply == Reply::Failed)
        return Failed(FailureStatusText(answer.StatusCode));
    if (reply != Reply::Content)
        return Held(reply);
    // Kept for Read: a feed this page names is limited to public hosts when the page was reached
    // from one.
    Current.StartedOnPublicHost = answer.StartedOnPublicHost;
    // Written before the answer goes out to be read, so what its header said (a move, a validator)
    // is kept even if the reading is dropped.
    Save();
    return AnswerToRead{
        answer.StatusCode, std::move(answer.Body), Current.Url, Source, Last.ContentType,
        Current.NamedFeed, std::move(answer.Place)};
}

SourceStep SourceRefresh::Read(ReadOutcome reading) {
    if (reading.Failure) {
        NoteFailure(State, Current.Url);
        return Failed(std::move(*reading.Failure));
    }
    SourceAnswerRows& answer = reading.Rows;
    // The answer of a named feed is taken as it stands: a feed that names another feed is not
    // followed.
    if (Current.NamedFeed)
        return Took(std::move(answer));
    if (answer.FeedUrl.empty()) {
        // A page that names no feed forgets the one remembered for it.
        ForgetNamedFeed(State);
        return Took(std::move(answer));
    }
    // A page on a public host may not name a feed on this machine or a private network.
    const bool publicOnly = Current.StartedOnPublicHost;
    NoteNamedFeed(State, answer.FeedUrl, Current.Now, publicOnly);
    Save();
    return RequestFor(answer.FeedUrl, true, publicOnly);
}

HttpRequest SourceRefresh::RequestFor(const std::string& url, bool namedFeed, bool publicOnly) {
    Current.Url = url;
    Current.NamedFeed = namedFeed;
    HttpRequest request;
    request.Url = url;
    request.ConditionalLines = ConditionalLinesFor(State, url, Source);
    request.Login = Login;
    request.LoginFor = Source;
    request.PublicOnly = publicOnly;
    request.Deadline = Current.Until;
    return request;
}

SourceRefresh::Reply SourceRefresh::Ask(const GetAnswer& answer) {
    Last = HeaderValues::Of(answer.Header);
    const int status = answer.StatusCode;
    // A status that asks to wait is not a failure here, even where IsFailureStatus counts it; it
    // goes on to NoteAskedToWait.
    if (IsFailureStatus(status) && !AsksToWait(status)) {
        NoteFailure(State, Current.Url);
        return Reply::Failed;
    }
    // A move is remembered once the new address answers as a server that is there.
    if (!answer.MovedTo.empty())
        NoteMovedForGood(State, Source, Current.Url, answer.MovedTo, answer.StartedOnPublicHost);
    if (status == 304) {
        NoteNotModified(State, Last.Fields(), Current.Now);
        // A 304 counts as a success for LastSuccess, just as rows do.
        Succeeded = Current.Now;
        return Reply::Unchanged;
    }
    if (AsksToWait(status)) {
        NoteAskedToWait(State, Last.Fields(), Current.Now);
        return Reply::Wait;
    }
    return Reply::Content;
}

SourceStep SourceRefresh::Took(SourceAnswerRows answer) {
    if (answer.Rows) {
        NoteRows(State, Last.Fields(), ToCache(*answer.Rows, answer.Dates), Current.Now);
        Succeeded = Current.Now;
        State.Title = std::move(answer.FeedTitle);
    }
    // A reading without rows still ends Answering or Waiting, never Failing; its empty Rows keep
    // the rows shown as they are.
    return End(std::move(answer.Rows), HealthNow());
}

SourceStep SourceRefresh::Held(Reply reply) {
    // Once running, the rows shown are the source's already; only a start needs them.
    std::optional<HeadlineRows> rows;
    // Cached rows come first; the wait rows appear only at a start with nothing cached.
    if (Current.Start && State.Rows)
        rows = FromCache(*State.Rows);
    else if (Current.Start && reply == Reply::Wait)
        rows = WaitRowsFor(Current.Url, State.NotBefore);
    return End(std::move(rows), HealthNow());
}

SourceStep SourceRefresh::Failed(std::string why) {
    // The reason is empty when the outcome had no failure text, or when a reading failed without
    // saying why.
    if (why.empty())
        why = TextOf("Failure", "Its refresh failed");
    return End(std::nullopt, {SourceHealth::State::Failing, std::move(why)});
}

SourceStep SourceRefresh::End(std::optional<HeadlineRows> rows, SourceHealth health) {
    Save(); // what the answers said holds whether the refresh failed or not
    Fared = health;
    return SourceEnd{std::move(rows), std::move(health)};
}

SourceHealth SourceRefresh::HealthNow() const {
    // Waiting can follow even a good answer, as long as a wait it set is still ahead.
    if (const std::optional<TimePoint> until = AskedToWaitUntil())
        return {SourceHealth::State::Waiting, WaitMessage(Source, *until)};
    return {SourceHealth::State::Answering, {}};
}

void SourceRefresh::Save() {
    // The whole state is compared, so a refresh that changed nothing leaves the file untouched.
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
    // Every value except ContentType goes to the state's notes; ContentType goes only to the
    // reader through AnswerToRead.
    return {ETag, LastModified, {CacheControl, Expires, Date, Age}, RetryAfter};
}
