/*
 * Checks the rules that decide when a source may be asked again and what the next request carries.
 * FreshUntil and RetryAfter turn header values into time points, and the Note* functions update a
 * SourceState after each kind of answer. MayAsk, AddressToAsk and ConditionalLinesFor read that
 * state to shape the next request. Several tests feed one state a sequence of answers, so later
 * expectations depend on the Note* calls before them. Every duration is measured from the fixed
 * Now and bounded by MaxFreshness, MaxWait or MaxBackOff.
 */
#include "SourceState.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Sun, 06 Nov 1994 08:49:37 GMT, the date of RFC 9110's examples.
const TimePoint Now{seconds(784111777)};

// Each case gives Cache-Control, Expires, Date and Age in that order, with fields left out empty.
// For example, max-age=600 with Age 100 leaves 500 seconds, while Age 900 is clamped to zero
// rather than going negative.
TEST(FreshUntil, ComesFromMaxAgeElseExpiresAgainstDateAndIsCapped) {
    struct Case {
        const char* Name;
        FreshnessFields Fields;
        seconds Fresh;
    };
    // Date equal to Now, so an Expires one hour later gives exactly one hour.
    const char* const date = "Sun, 06 Nov 1994 08:49:37 GMT";
    // A week of max-age coming out as 24 hours shows that MaxFreshness is a day. The skewed-Date
    // case measures Expires against the server's Date rather than our clock, so an hour between
    // them stays an hour.
    const Case cases[] = {
        {"no field: ask every tick", {}, seconds(0)},
        {"max-age", {"max-age=600"}, seconds(600)},
        {"max-age among others, any case",
         {"public, MAX-AGE=\"600\", must-revalidate"},
         seconds(600)},
        {"max-age less Age", {"max-age=600", "", "", "100"}, seconds(500)},
        {"Age beyond max-age", {"max-age=600", "", "", "900"}, seconds(0)},
        {"max-age=0", {"max-age=0"}, seconds(0)},
        {"no-cache wins over max-age", {"max-age=600, no-cache"}, seconds(0)},
        {"no-cache naming a field", {"no-cache=\"Set-Cookie\", max-age=60"}, seconds(0)},
        {"no-store", {"no-store"}, seconds(0)},
        {"unreadable max-age is stale",
         {"max-age=ten", "Sun, 06 Nov 1994 09:49:37 GMT", date},
         seconds(0)},
        {"max-age beyond the cap", {"max-age=99999999999999999999999"}, MaxFreshness},
        {"a week of max-age is a day", {"max-age=604800"}, hours(24)},
        {"max-age wins over Expires",
         {"max-age=60", "Sun, 06 Nov 1994 09:49:37 GMT", date},
         seconds(60)},
        {"Expires against Date", {"", "Sun, 06 Nov 1994 09:49:37 GMT", date}, hours(1)},
        // A server clock an hour behind ours still gives an hour.
        {"Expires against a skewed Date",
         {"", "Sun, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 07:49:37 GMT"},
         hours(1)},
        {"Expires without Date: our clock", {"", "Sun, 06 Nov 1994 08:59:37 GMT"}, minutes(10)},
        {"Expires in the past", {"", "Sun, 06 Nov 1994 07:49:37 GMT", date}, seconds(0)},
        {"Expires 0 is already expired", {"", "0", date}, seconds(0)},
        {"Expires far ahead is capped", {"", "Thu, 01 Jan 2099 00:00:00 GMT", date}, MaxFreshness},
        {"obsolete date form", {"", "Sunday, 06-Nov-94 09:49:37 GMT", date}, hours(1)},
    };
    // FreshUntil returns a time point, and subtracting Now turns it into the duration each case
    // states.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FreshUntil(c.Fields, Now) - Now, c.Fresh);
    }
}

// Retry-After is read either as a count of seconds, with blanks around it allowed, or as an HTTP
// date. A past date gives no wait, and anything above MaxWait is cut to it. Empty, negative or
// unreadable values give nullopt.
TEST(RetryAfter, TakesSecondsOrADateWithinTheCap) {
    struct Case {
        const char* Name;
        const char* Value;
        std::optional<seconds> Wait;
    };
    const Case cases[] = {
        {"seconds", "120", seconds(120)},
        {"blanks around", " 120 ", seconds(120)},
        {"zero", "0", seconds(0)},
        {"a date", "Sun, 06 Nov 1994 08:59:37 GMT", minutes(10)},
        {"a date in the past", "Sun, 06 Nov 1994 07:49:37 GMT", seconds(0)},
        {"a month of seconds is a day", "2592000", MaxWait},
        {"huge", "184467440737095516160", MaxWait},
        {"missing", "", std::nullopt},
        {"negative", "-5", std::nullopt},
        {"garbage", "soon", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<TimePoint> until = RetryAfter(c.Value, Now);
        // ASSERT ends this case before the dereference below when only one side has a value.
        ASSERT_EQ(until.has_value(), c.Wait.has_value());
        if (until) {
            EXPECT_EQ(*until - Now, *c.Wait);
        }
    }
}

// Each refusal without a usable Retry-After doubles the back-off, starting from FirstBackOff,
// which is two minutes as the first wait shows. The waits run 2, 4, 8, 16 and 32 minutes; the next
// doubling, 64 minutes, passes the one-hour cap, so every later wait is one hour.
TEST(BackOff, DoublesUpToAnHourAndASuccessResetsIt) {
    SourceState state;
    state.Rows.emplace();
    std::vector<seconds> waits;
    TimePoint now = Now;
    for (int refusal = 0; refusal < 8; ++refusal) {
        NoteAskedToWait(state, {.RetryAfter = "soon"}, now);
        waits.push_back(state.NotBefore - now);
        EXPECT_FALSE(MayAsk(state, now));
        // MayAsk is false at the moment of the refusal and true from NotBefore on, so the wait
        // ends exactly there.
        now = state.NotBefore;
        EXPECT_TRUE(MayAsk(state, now));
    }
    EXPECT_EQ(waits, (std::vector<seconds>{minutes(2), minutes(4), minutes(8), minutes(16),
                                           minutes(32), hours(1), hours(1), hours(1)}));
    // A 304 resets the back-off, so the next refusal without Retry-After waits FirstBackOff again.
    NoteNotModified(state, {}, now);
    NoteAskedToWait(state, {}, now);
    EXPECT_EQ(state.NotBefore - now, FirstBackOff);
    // A readable Retry-After sets NotBefore from the server's value and leaves BackOff untouched.
    NoteAskedToWait(state, {.RetryAfter = "30"}, now);
    EXPECT_EQ(state.NotBefore - now, seconds(30));
    EXPECT_EQ(state.BackOff, FirstBackOff) << "a Retry-After leaves our own back-off as it was";
}

// One row in slot 0, enough for the state to have something to show.
CachedRows OneItem() {
    CachedRows rows;
    rows[0] = {"Title", "http://host/1"};
    return rows;
}

// Freshness holds requests back only while there are rows: max-age=600 blocks until exactly 600
// seconds later, and resetting Rows lifts the block at once. A Retry-After wait holds even with no
// rows.
TEST(MayAsk, FreshRowsAndWaitsHoldRequestsBack) {
    SourceState state;
    NoteRows(state, {.Freshness = {"max-age=600"}}, OneItem(), Now);
    EXPECT_FALSE(MayAsk(state, Now + seconds(599)));
    EXPECT_TRUE(MayAsk(state, Now + seconds(600)));
    state.Rows.reset();
    EXPECT_TRUE(MayAsk(state, Now)) << "freshness without rows to show is worth nothing";
    NoteAskedToWait(state, {.RetryAfter = "60"}, Now);
    EXPECT_FALSE(MayAsk(state, Now + seconds(59)));
}

// Validators go only to the address whose answer stored them. The ETag is sent unchanged,
// including its quotes, blank and non-UTF-8 byte. With no rows there is nothing a 304 could keep,
// so no conditional lines are sent.
TEST(ConditionalLines, SendTheStoredValidatorsByteForByteToTheAddressOfTheRows) {
    const std::string source = "http://host/news";
    SourceState state;
    NoteRows(state, {.ETag = "W/\"a b\"\xff", .LastModified = "Sun, 06 Nov 1994 08:49:37 GMT"},
             OneItem(), Now);
    const std::vector<std::string> lines = {"If-None-Match: W/\"a b\"\xff",
                                            "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT"};
    EXPECT_EQ(ConditionalLinesFor(state, source, source), lines);
    EXPECT_TRUE(ConditionalLinesFor(state, "http://host/other", source).empty());

    // Once a feed is named, the page's validators are not offered to the feed address.
    NoteNamedFeed(state, "http://host/feed", Now, false);
    EXPECT_TRUE(ConditionalLinesFor(state, "http://host/feed", source).empty())
        << "validators of the page are not the feed's";
    // Rows noted now belong to the feed, so the new ETag goes to the feed address and the page
    // gets none.
    NoteRows(state, {.ETag = "\"f\""}, OneItem(), Now);
    EXPECT_EQ(ConditionalLinesFor(state, "http://host/feed", source),
              std::vector<std::string>{"If-None-Match: \"f\""});
    EXPECT_TRUE(ConditionalLinesFor(state, source, source).empty());

    state.Rows.reset();
    EXPECT_TRUE(ConditionalLinesFor(state, "http://host/feed", source).empty())
        << "no rows to keep on a 304";
}

// One answer must not rule a source: an answer with nothing to show, or a failure, leaves nothing
// that holds the next request back or shapes it.
TEST(NoSingleAnswer, RowsWithoutItemsAndFailuresKeepNothingThatRulesTheNextRequest) {
    // An answer with an empty row set keeps neither its day of freshness nor its ETag, so the next
    // request is neither delayed nor conditional.
    SourceState state;
    NoteRows(state, {.ETag = "\"garbage\"", .Freshness = {"max-age=86400"}}, {}, Now);
    EXPECT_TRUE(MayAsk(state, Now + seconds(60))) << "no day of freshness for nothing";
    EXPECT_EQ(state.Validators, AnswerValidators{});

    // A 60000-byte ETag that the address then fails on: NoteFailure drops the stored validators
    // but keeps the rows.
    NoteRows(state, {.ETag = std::string(60000, 'e'), .Freshness = {"max-age=60"}}, OneItem(), Now);
    NoteFailure(state, "http://host/news");
    EXPECT_EQ(state.Validators, AnswerValidators{}) << "a 400 to its validators drops them";
    EXPECT_EQ(state.Rows, OneItem()) << "the rows stay";
}

// A value containing CR or LF is left out whole, so it cannot start another header line. A tab
// inside a value is kept, and an empty Last-Modified gives no If-Modified-Since line.
TEST(ConditionalLines, LeaveOutValuesThatWouldBreakTheRequest) {
    EXPECT_EQ(ConditionalHeaderLines({"\"a\"\r\nX-Evil: 1", "Sun, 06 Nov 1994\n"}),
              std::vector<std::string>{});
    EXPECT_EQ(ConditionalHeaderLines({"\"a\tb\"", ""}),
              std::vector<std::string>{"If-None-Match: \"a\tb\""});
}

// A 304 keeps the rows and replaces only the validators it carries, here the ETag while
// Last-Modified stays. It also takes the freshness it carries.
TEST(NotModified, KeepsTheRowsAndTakesNewerValidatorsAndFreshness) {
    SourceState state;
    CachedRows rows;
    rows[0] = {"Title", "http://host/1"};
    NoteRows(state, {.ETag = "\"1\"", .LastModified = "Sat"}, rows, Now);
    NoteNotModified(state, {.ETag = "\"2\"", .Freshness = {"max-age=60"}}, Now);
    EXPECT_EQ(state.Rows, rows);
    EXPECT_EQ(state.Validators, (AnswerValidators{"\"2\"", "Sat"}));
    EXPECT_EQ(state.FreshUntil, Now + seconds(60));

    // An answer that is already stale must not move FreshUntil to the new time, so a second such
    // answer leaves the state equal.
    NoteNotModified(state, {.Freshness = {"max-age=0"}}, Now + seconds(60));
    const SourceState once = state;
    NoteNotModified(state, {.Freshness = {"max-age=0"}}, Now + seconds(120));
    EXPECT_EQ(state, once) << "an answer stale at once leaves nothing new to write";
}

// A permanent move is taken only when it is reported from the address currently asked, so moves
// chain. A move from an unrelated address is ignored, and a move back to the source clears
// MovedTo. A named feed is asked instead of the page for less than an hour. A failure at an
// address forgets that address and falls back one step.
TEST(Addresses, PermanentMovesAndTheNamedFeedAreRememberedAndFailuresForgetThem) {
    const std::string source = "http://host/news";
    SourceState state;
    EXPECT_EQ(AddressToAsk(state, source, Now), source);
    NoteMovedForGood(state, source, source, "http://new/news", true);
    EXPECT_TRUE(state.MovePublicOnly) << "judged by the source that made it";
    EXPECT_EQ(AddressToAsk(state, source, Now), "http://new/news");
    NoteMovedForGood(state, source, "http://new/news", "http://newer/news", false);
    EXPECT_EQ(AddressToAsk(state, source, Now), "http://newer/news");
    // Reported from an address that is neither the source nor the current one, so the move is
    // ignored.
    NoteMovedForGood(state, source, "http://elsewhere/", "http://x/", false);
    EXPECT_EQ(AddressToAsk(state, source, Now), "http://newer/news");

    NoteNamedFeed(state, "http://newer/feed", Now, true);
    EXPECT_EQ(AddressToAsk(state, source, Now + minutes(59)), "http://newer/feed");
    EXPECT_EQ(AddressToAsk(state, source, Now + hours(1)), "http://newer/news")
        << "the page is asked again once an hour";
    // A permanent move of the feed address replaces the feed URL and leaves the page's move as it
    // was; this is why the failure below returns to newer/news.
    NoteMovedForGood(state, source, "http://newer/feed", "http://cdn/feed", false);
    EXPECT_EQ(AddressToAsk(state, source, Now), "http://cdn/feed");

    EXPECT_TRUE(state.FeedPublicOnly);
    NoteFailure(state, "http://cdn/feed");
    EXPECT_FALSE(state.FeedPublicOnly);
    EXPECT_EQ(AddressToAsk(state, source, Now), "http://newer/news");
    NoteFailure(state, "http://newer/news");
    EXPECT_EQ(AddressToAsk(state, source, Now), source);
    NoteMovedForGood(state, source, source, source, false);
    EXPECT_TRUE(state.MovedTo.empty());
}

// LimitToNow clamps times read from a state kept under another clock. FreshUntil, NotBefore and
// BackOff are cut to their caps, and a feed-naming time in the future becomes now. A row date
// exactly a day ahead is kept, but one 25 hours ahead is dropped.
TEST(LimitToNow, BringsTimesFromAnotherClockWithinTheCaps) {
    SourceState state;
    state.FreshUntil = Now + hours(24 * 365);
    state.NotBefore = Now + hours(24 * 365);
    state.BackOff = hours(100);
    state.FeedNamedAt = Now + hours(5);
    state.Rows.emplace();
    (*state.Rows)[0].Date = Now + hours(24);
    (*state.Rows)[1].Date = Now + hours(25);
    LimitToNow(state, Now);
    EXPECT_EQ((*state.Rows)[0].Date, Now + hours(24)) << "a day ahead is a date";
    EXPECT_EQ((*state.Rows)[1].Date, std::nullopt) << "further is none";
    EXPECT_EQ(state.FreshUntil, Now + MaxFreshness);
    EXPECT_EQ(state.NotBefore, Now + MaxWait);
    EXPECT_EQ(state.BackOff, MaxBackOff);
    EXPECT_EQ(state.FeedNamedAt, Now);
}

TEST(WaitMessage, NamesTheAddressAndTheLocalTime) {
    // Fixes the local zone nine hours ahead of GMT, so 08:49:37 GMT shows as 17:49:37.
    setenv("TZ", "Asia/Tokyo", 1);
    EXPECT_EQ(WaitMessage("http://host/news", Now),
              "The server of http://host/news asks not to be asked again before 1994-11-06 "
              "17:49:37");
}

} // namespace
