#include "SourceState.h"

#include "HttpDate.h"
#include "TextOf.h"

#include <algorithm>
#include <ctime>

namespace {

const std::string& SourceAddress(const SourceState& state, const std::string& source) {
    return state.MovedTo.empty() ? source : state.MovedTo;
}

// The address whose answer gave the rows at hand, and so whose validators these are.
const std::string& RowsAddress(const SourceState& state, const std::string& source) {
    return state.FeedUrl.empty() ? SourceAddress(state, source) : state.FeedUrl;
}

void NoteSuccess(SourceState& state, const FreshnessFields& freshness, TimePoint now) {
    // An answer that is stale at once leaves no time behind, so that a source answering 304 at
    // every tick leaves its cache file as it is.
    const TimePoint fresh = FreshUntil(freshness, now);
    state.FreshUntil = fresh > now ? fresh : TimePoint{};
    state.NotBefore = {};
    state.BackOff = {};
}

// An item dated too far ahead of `now`, or outside the item years, is kept undated: no source can
// hold the top of the merged rows with dates of its own making.
void BoundItemTimes(std::optional<CachedRows>& rows, TimePoint now) {
    if (!rows)
        return;
    for (CachedRow& row : *rows)
        row.Date = BoundedItemTime(row.Date, now);
}

bool HoldsItems(const CachedRows& rows) {
    return std::ranges::any_of(
        rows, [](const CachedRow& row) { return !row.Title.empty() || !row.Link.empty(); });
}

} // namespace

bool MayAsk(const SourceState& state, TimePoint now) {
    return now >= state.NotBefore && (!state.Rows || now >= state.FreshUntil);
}

bool MayRevalidate(const SourceState& state, TimePoint now) {
    return now >= state.NotBefore;
}

std::string AddressToAsk(const SourceState& state, const std::string& source, TimePoint now) {
    if (!state.FeedUrl.empty() && now < state.FeedNamedAt + FeedRediscovery)
        return state.FeedUrl;
    return SourceAddress(state, source);
}

std::vector<std::string> ConditionalLinesFor(const SourceState& state, const std::string& url,
                                             const std::string& source) {
    if (!state.Rows || url != RowsAddress(state, source))
        return {};
    return ConditionalHeaderLines(state.Validators);
}

void NoteNamedFeed(SourceState& state, const std::string& feedUrl, TimePoint now, bool publicOnly) {
    if (feedUrl != state.FeedUrl)
        state.Validators = {};
    state.FeedUrl = feedUrl;
    state.FeedNamedAt = now;
    state.FeedPublicOnly = publicOnly;
}

void ForgetNamedFeed(SourceState& state) {
    if (state.FeedUrl.empty())
        return;
    state.FeedUrl.clear();
    state.FeedNamedAt = {};
    state.FeedPublicOnly = false;
    state.Validators = {};
}

void NoteMovedForGood(SourceState& state, const std::string& source, const std::string& from,
                      const std::string& to, bool publicOnly) {
    if (from == state.FeedUrl) {
        state.FeedUrl = to;
        state.FeedPublicOnly = state.FeedPublicOnly || publicOnly;
    } else if (from == SourceAddress(state, source)) {
        state.MovedTo = to == source ? std::string() : to;
        state.MovePublicOnly = !state.MovedTo.empty() && publicOnly;
    }
}

void NoteFailure(SourceState& state, const std::string& url) {
    state.Validators = {};
    if (url == state.FeedUrl)
        ForgetNamedFeed(state);
    else if (url == state.MovedTo) {
        state.MovedTo.clear();
        state.MovePublicOnly = false;
    }
}

void NoteRows(SourceState& state, const AnswerFields& fields, CachedRows rows, TimePoint now) {
    state.Rows = std::move(rows);
    BoundItemTimes(state.Rows, now);
    // An answer with nothing to show may be a server's glitch: it rules no later request.
    if (!HoldsItems(*state.Rows)) {
        state.Validators = {};
        return NoteSuccess(state, {}, now);
    }
    state.Validators = {std::string(fields.ETag), std::string(fields.LastModified)};
    NoteSuccess(state, fields.Freshness, now);
}

void NoteNotModified(SourceState& state, const AnswerFields& fields, TimePoint now) {
    // A 304 may carry newer validators of the same content.
    if (!fields.ETag.empty())
        state.Validators.ETag = fields.ETag;
    if (!fields.LastModified.empty())
        state.Validators.LastModified = fields.LastModified;
    NoteSuccess(state, fields.Freshness, now);
}

void NoteAskedToWait(SourceState& state, const AnswerFields& fields, TimePoint now) {
    if (const std::optional<TimePoint> until = RetryAfter(fields.RetryAfter, now)) {
        state.NotBefore = *until;
        return;
    }
    state.BackOff = NextBackOff(state.BackOff);
    state.NotBefore = now + state.BackOff;
}

void LimitToNow(SourceState& state, TimePoint now) {
    state.FreshUntil = std::min(state.FreshUntil, now + MaxFreshness);
    state.NotBefore = std::min(state.NotBefore, now + MaxWait);
    state.BackOff = std::min(state.BackOff, MaxBackOff);
    state.FeedNamedAt = std::min(state.FeedNamedAt, now);
    BoundItemTimes(state.Rows, now);
}

std::string WaitMessage(const std::string& url, TimePoint notBefore) {
    const std::time_t time = Clock::to_time_t(notBefore);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return FillIn(TextOf("Failure", "The server of %1 asks not to be asked again before %2"),
                  {url, text});
}
