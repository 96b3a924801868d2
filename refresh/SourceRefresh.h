#pragma once

// The refresh of a source the user set, as the most careful of clients: no request while the last
// answer is fresh or the server asked to wait, conditional requests, permanent moves and the named
// feed remembered, and all of it kept in the source's cache file across restarts.

#include "HeadlineRow.h"
#include "HttpUrl.h"
#include "RefreshRows.h"
#include "SourceFetch.h"
#include "SourceState.h"

#include <functional>
#include <optional>
#include <string>

class TNMHTTP;

class SourceRefresh {
public:
    using TimeSource = std::function<TimePoint()>;
    // The system clock in whole seconds.
    static TimePoint SystemNow();

    // Reads what the cache file of `source` holds; a file that cannot be read counts as none.
    // A login in the address is sent with the requests and kept out of everything else.
    // `now` tells the time; the benchmark runs an hour of ticks on a clock of its own.
    explicit SourceRefresh(const std::string& source, TimeSource now = SystemNow);

    // The rows to publish, or none to keep the rows as they are. The first call is the start:
    // when the cached answer is fresh, unchanged (304) or the server asks to wait, it gives the
    // cached rows, or, under a wait with none, a first row saying when the server allows the next
    // request. Raises as the fetch and the reader do otherwise.
    std::optional<HeadlineRows> Refresh(SourceFetch& fetch);
    // The same through the component, under one deadline of its TimeOut.
    std::optional<HeadlineRows> Refresh(TNMHTTP& http);

    // The address without its login.
    // The next Refresh is the user's own: it asks even while the last answer is fresh (with its
    // validators), but not while the server asked to wait.
    void RevalidateNext() { Revalidate = true; }
    // The next Refresh is a start again, for rows that now show another source's: it gives the
    // cached rows where it has nothing newer.
    void Restart() { Started = false; }

    const std::string& Address() const { return Source; }
    // When the source last answered with rows or with "not modified" in this run; zero before.
    TimePoint LastSuccess() const { return Succeeded; }
    // The rows of the last good answer, with their items' dates; none before the first.
    const std::optional<CachedRows>& Items() const { return State.Rows; }
    // The feed's own title as its last good answer gave it; empty when it gave none.
    const std::string& FeedTitle() const { return State.Title; }
    // What the last Refresh's answer of 400 or above (other than a wait) said ("404 Not
    // Found"); empty when the last Refresh had none. Such an answer raises nothing.
    const std::string& FailedStatus() const { return Failure; }
    // Until when the server asked not to be asked again, while that is still ahead.
    std::optional<TimePoint> AskedToWaitUntil() const;

private:
    enum class Reply { Content, Unchanged, Wait, Failed };
    struct Asked {
        Reply Kind;
        FetchAnswer Answer;
    };

    std::optional<HeadlineRows> Fetch(SourceFetch& fetch, TimePoint now, bool start);
    std::optional<HeadlineRows> FetchFrom(SourceFetch& fetch, std::string& url, TimePoint now,
                                          bool start);
    Asked Ask(SourceFetch& fetch, const std::string& url, TimePoint now, bool publicOnly);
    std::optional<HeadlineRows> Took(SourceAnswerRows answer, TimePoint now);
    std::optional<HeadlineRows> Held(Reply reply, bool start, const std::string& url) const;
    void Save();

    std::string Source;
    std::optional<HttpLogin> Login;
    TimeSource Now;
    SourceState State;
    SourceState Saved;
    bool Started = false;
    bool Revalidate = false;
    TimePoint Succeeded{};
    std::string Failure;

    // The header values of the last answer, which the state's notes and the reader look at.
    struct HeaderValues {
        std::string ETag, LastModified, CacheControl, Expires, Date, Age, RetryAfter, ContentType;
        static HeaderValues Of(const std::string& head);
        AnswerFields Fields() const;
    } Last;
};
