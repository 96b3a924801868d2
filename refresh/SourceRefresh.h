#pragma once

// The refresh of a source the user set, as the most careful of clients: no request while the last
// answer is fresh or the server asked to wait, conditional requests, permanent moves and the named
// feed remembered, and all of it kept in the source's cache file across restarts.
//
// A refresh is a few steps that never block: Begin gives a Get to start or the end; the Get's
// outcome (Answered) gives an answer to read, on any thread, or the end; the reading (Read) gives
// the Get of the feed a page names, or the end. Every step runs on the thread that owns the source.

#include "HeadlineRow.h"
#include "HttpGet.h"
#include "HttpUrl.h"
#include "RefreshRows.h"
#include "SourceHealth.h"
#include "SourceState.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <variant>

// How a source's refresh ended: what a start shows, and how the source fared.
struct SourceEnd {
    // The rows of this answer, or at a start the cached rows (or a first row saying until when the
    // server asked to wait); none keeps the rows as they are.
    std::optional<HeadlineRows> Rows;
    SourceHealth Health; // never Unknown
};

// What the refresh needs next: a Get started, an answer read, or nothing more.
using SourceStep = std::variant<HttpRequest, AnswerToRead, SourceEnd>;

class SourceRefresh {
public:
    using TimeSource = std::function<TimePoint()>;
    using Deadline = std::chrono::steady_clock::time_point;
    // The system clock in whole seconds.
    static TimePoint SystemNow();

    // Reads what the cache file of `source` holds; a file that cannot be read counts as none.
    // A login in the address is sent with the requests and kept out of everything else.
    // `now` tells the time; tests and the benchmark run on clocks of their own.
    explicit SourceRefresh(const std::string& source, TimeSource now = SystemNow);

    // Starts a refresh at the clock's time: the end at once when the state says not to ask
    // (fresh, or the server asked to wait; `revalidate`, the user's own refresh, asks within
    // max-age but never under a wait), else the Get of the address to ask, under `deadline`,
    // which the feed a page names shares. A refresh left midway is dropped by the next Begin.
    SourceStep Begin(bool revalidate, Deadline deadline);
    // After a Begin or a Read gave a Get: its outcome gives an answer to read, or the end (304,
    // a wait, a failure status, no answer). A failure also ends a refresh whose answer is being
    // read, whose reading is then dropped (the bound of a run has passed).
    SourceStep Answered(HttpOutcome outcome);
    // After Answered gave an answer to read: what the reading gave gives the Get of the feed the
    // page names, or the end.
    SourceStep Read(ReadOutcome reading);

    // The next refresh is a start again, for rows that now show another source's: it gives the
    // cached rows where it has nothing newer.
    void Restart() { Started = false; }

    // The address without its login.
    const std::string& Address() const { return Source; }
    // How the last refresh that ended fared; Unknown before the first.
    const SourceHealth& Health() const { return Fared; }
    // When the source last answered with rows or with "not modified" in this run; zero before.
    TimePoint LastSuccess() const { return Succeeded; }
    // The rows of the last good answer, with their items' dates; none before the first.
    const std::optional<CachedRows>& Items() const { return State.Rows; }
    // The feed's own title as its last good answer gave it; empty when it gave none.
    const std::string& FeedTitle() const { return State.Title; }
    // Until when the server asked not to be asked again, while that is still ahead.
    std::optional<TimePoint> AskedToWaitUntil() const;
    // While the server asks not to be asked and no rows are cached: rows whose first says until
    // when (what a start under such a wait shows); none otherwise.
    std::optional<HeadlineRows> WaitRows() const;

private:
    enum class Reply { Content, Unchanged, Wait, Failed };

    // The refresh under way: one time, one deadline, the address asked last.
    struct Pass {
        TimePoint Now{};
        bool Start = false;
        Deadline Until{};
        std::string Url;
        bool NamedFeed = false; // Url is the feed a page named: read as a feed only
        bool StartedOnPublicHost = false;
    };

    HttpRequest RequestFor(const std::string& url, bool namedFeed, bool publicOnly);
    Reply Ask(const GetAnswer& answer);
    SourceStep Took(SourceAnswerRows answer);
    SourceStep Held(Reply reply);
    SourceStep Failed(std::string why);
    SourceStep End(std::optional<HeadlineRows> rows, SourceHealth health);
    SourceHealth HealthNow() const;
    void Save();

    std::string Source;
    std::optional<HttpLogin> Login;
    TimeSource Now;
    SourceState State;
    SourceState Saved;
    bool Started = false;
    TimePoint Succeeded{};
    SourceHealth Fared;
    Pass Current;

    // The header values of the last answer, which the state's notes and the reader look at.
    struct HeaderValues {
        std::string ETag, LastModified, CacheControl, Expires, Date, Age, RetryAfter, ContentType;
        static HeaderValues Of(const std::string& head);
        AnswerFields Fields() const;
    } Last;
};
