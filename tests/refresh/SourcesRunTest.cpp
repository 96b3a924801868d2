// A run of several sources on the event loop, its Gets answered from a table from the event loop
// and its clock the test's own: what each source asks, how it fares, the merged rows, the order of
// its reports, and a run cancelled while a Get or a reading is under way.

#include "SourcesRun.h"

#include "RefreshTestSupport.h"
#include "TestApplication.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <new>
#include <stdexcept>

namespace {

// Runs SourcesRun against TableGets, which answers each Get from a map on a single-shot timer,
// while every SourceRefresh reads its time from the fixture's Now, so a test moves the clock by
// assigning Now. RunAt sets the clock, clears the record of requests, builds a run, watches its
// sourceDone and finished signals, starts it, and spins the event loop until it finishes, then
// keeps its Healths and Rows. Sources and their cache live on from run to run, so later runs see
// the validators, freshness and waits that earlier answers left. Tests that need to look inside a
// run, or to destroy one, build the SourcesRun themselves.
const auto* const Application =
    testing::AddGlobalTestEnvironment(new TestApplication(TestApplication::Kind::Core));

using std::chrono::seconds;

std::string Rss(const std::string& title, const std::string& date = "") {
    const std::string pubDate = date.empty() ? "" : "<pubDate>" + date + "</pubDate>";
    return "<rss><channel><item><title>" + title + "</title><link>http://example.jp/" + title +
           "</link>" + pubDate + "</item></channel></rss>";
}

// Every line in headLines must end in "\r\n", because the final "\r\n" is what ends the head;
// Answer(304) gives the head "HTTP/1.1 304 X\r\n\r\n".
HttpOutcome Answer(int status, std::string headLines = "", std::string body = "") {
    return {GetAnswer{status, "HTTP/1.1 " + std::to_string(status) + " X\r\n" + headLines + "\r\n",
                      std::move(body), "", true},
            std::nullopt};
}

// A feed of one item titled `title`, with the validator "v-<title>", fresh for a minute.
HttpOutcome FeedAnswer(const std::string& title, const std::string& date = "") {
    // The validator matches what the next conditional Get sends: FeedAnswer("A") carries ETag
    // "v-A", which comes back as If-None-Match: "v-A".
    return Answer(200, "ETag: \"v-" + title + "\"\r\nCache-Control: max-age=60\r\n",
                  Rss(title, date));
}

// An outcome with no answer at all, only a failure of the given kind and text.
HttpOutcome Failure(HttpFailureKind kind, std::string text) {
    return {std::nullopt, HttpFailure{kind, std::move(text)}};
}

// How a Get of one address ends: after `afterMs` on the event loop, or never when it hangs; a Get
// that cannot start raises `startFails`.
struct Reply {
    HttpOutcome Outcome;
    // How long the timer waits, in milliseconds, before the Get finishes; the default 0 still
    // finishes later, on the event loop, and never inside Get.
    int AfterMs = 0;
    enum class Start { Starts, RaisesBadAlloc, RaisesError, GivesNone } How = Start::Starts;
};

// Counts the Gets that are still alive through a shared int, so a test can see that every Get,
// including ones that hang, has been dropped; that int must outlive every CountedGet.
class CountedGet final : public HttpGet {
public:
    explicit CountedGet(int& alive) : Alive(alive) { ++Alive; }
    ~CountedGet() override { --Alive; }

private:
    int& Alive;
};

// Answers from the table; an address missing from it hangs until its Get is dropped.
class TableGets final : public HttpGets {
public:
    std::map<std::string, Reply> Table;
    // Every request is kept, including those whose start raises or gives null, because the request
    // is recorded before the table is consulted.
    std::vector<HttpRequest> Asked;
    int Alive = 0;                         // Gets not dropped yet
    std::function<void()> AfterEachFinish; // called once a Get has finished

    // An address missing from the table counts as Starts but gets no timer, so its Get stays alive
    // and never finishes.
    std::unique_ptr<HttpGet> Get(HttpRequest request) override {
        Asked.push_back(request);
        const auto found = Table.find(request.Url);
        // Only a Get that starts normally is created and counted in Alive; the three other start
        // kinds return before it exists.
        const Reply::Start how = found == Table.end() ? Reply::Start::Starts : found->second.How;
        if (how == Reply::Start::RaisesBadAlloc)
            throw std::bad_alloc();
        if (how == Reply::Start::RaisesError)
            throw std::runtime_error("no sockets left");
        if (how == Reply::Start::GivesNone)
            return nullptr;
        auto get = std::make_unique<CountedGet>(Alive);
        // The Get is the timer's context object, so if the run drops the Get before AfterMs has
        // passed, Qt never calls the lambda and no Finish reaches a destroyed Get.
        if (found != Table.end())
            QTimer::singleShot(found->second.AfterMs, get.get(),
                               [this, get = get.get(), outcome = found->second.Outcome] {
                                   get->Finish(outcome);
                                   // Runs after Finish, so a hook that destroys the run does so
                                   // while the answer is already being handled.
                                   if (AfterEachFinish)
                                       AfterEachFinish();
                               });
        return get;
    }

    // The :: picks the free function from the test support; without it the name would resolve to
    // this member.
    std::vector<std::string> AskedLines() const { return ::AskedLines(Asked); }
};

// Each row as "title@source", "" for an empty row.
std::vector<std::string> Shown(const SourceRows& rows) {
    std::vector<std::string> shown;
    // A row with no source is an empty row and shows as ""; otherwise the source is its index in
    // Sources.
    for (const SourceRow& row : rows)
        shown.push_back(row.Source ? row.Row.Title + "@" + std::to_string(*row.Source) : "");
    return shown;
}

class SourcesRunTest : public testing::Test {
protected:
    // Each test gets its own empty cache directory, so no cached state leaks between tests.
    void SetUp() override { qputenv("XDG_CACHE_HOME", CacheHome.path().toUtf8()); }

    void Add(const std::string& address) {
        // The clock lambda reads Now through this, so each assignment to Now moves time for every
        // source already added.
        Sources.push_back(std::make_unique<SourceRefresh>(address, [this] { return Now; }));
    }

    // Runs a refresh at `second` of the test's clock to its end; the sources in the order they
    // reported. Checks that nothing is reported from within Start, and finished once, last.
    std::vector<std::size_t> RunAt(int second, RunOptions options = {}) {
        // Set before the run is built, so the run and its sources see the new time from the start.
        Now = Start + seconds(second);
        // Clearing here means AskedLines covers only this run's requests.
        Gets.Asked.clear();
        SourcesRun run(Sources, Gets, options);
        std::vector<std::size_t> done;
        int finished = 0;
        QObject::connect(&run, &SourcesRun::sourceDone, [&](std::size_t source) {
            // A source reported after finished would fail here, because finished must come last.
            EXPECT_EQ(finished, 0);
            done.push_back(source);
        });
        QObject::connect(&run, &SourcesRun::finished, [&] { ++finished; });
        run.Start();
        // Any sourceDone emitted synchronously inside Start would already be in done.
        EXPECT_TRUE(done.empty());
        EXPECT_TRUE(SpinUntil([&] { return finished > 0; }));
        // Flushes work posted after finished, so a late extra signal would show up in the two
        // checks below.
        RunPostedWork();
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(done.size(), Sources.size());
        Healths = run.Healths();
        Rows = run.Rows();
        return done;
    }

    QTemporaryDir CacheHome;
    // Taken once from the real clock; every run time is an offset from it.
    const TimePoint Start = SourceRefresh::SystemNow();
    TimePoint Now = Start;
    TableGets Gets;
    std::vector<std::unique_ptr<SourceRefresh>> Sources;
    std::vector<SourceHealth> Healths;
    SourceRows Rows;
};

const std::string A = "http://a.example.jp/feed";
// An HTML page whose alternate link names feed.xml, which resolves against it to BFeed.
const std::string B = "http://b.example.jp/top";
const std::string BFeed = "http://b.example.jp/feed.xml";
const std::string C = "http://c.example.jp/feed";
// Where C's first answer says the feed has moved.
const std::string CMoved = "http://new.example.jp/feed";

TEST_F(SourcesRunTest, OneSourceIsAskedOnlyWhenAllowedAndConditionally) {
    Add(A);
    const std::string ifA = A + " | If-None-Match: \"v-A\"";
    struct Step {
        int second;
        std::map<std::string, Reply> table;
        std::vector<std::string> asked;
        std::string fared;
        std::string firstRow;
        bool revalidate = false;
    };
    // Trace: at 200 a 429 with Retry-After 120 puts A under a wait until 320, so at 250 nothing is
    // asked even when revalidation is forced, and at 330 A is asked again with its old validator
    // "v-A" and answers with a new item, B.
    const Step steps[] = {
        {0, {{A, {FeedAnswer("A")}}}, {A}, "ok", "A@0"},
        {30, {}, {}, "ok", "A@0"},                            // fresh: nothing asked
        {40, {{A, {Answer(304)}}}, {ifA}, "ok", "A@0", true}, // Refresh now revalidates
        {200, {{A, {Answer(429, "Retry-After: 120\r\n")}}}, {ifA}, "waiting: The server of", "A@0"},
        {250, {}, {}, "waiting: The server of", "A@0", true}, // never under Retry-After
        {330, {{A, {FeedAnswer("B")}}}, {ifA}, "ok", "B@0"},
    };
    // Steps share one source and cache, so each step depends on the state left by the steps before
    // it.
    for (const Step& step : steps) {
        SCOPED_TRACE("at second " + std::to_string(step.second));
        Gets.Table = step.table;
        // The braces set only RunOptions' first member, which forces a revalidation of still-fresh
        // sources, as at second 40, which is inside max-age 60.
        RunAt(step.second, {step.revalidate});
        EXPECT_EQ(Gets.AskedLines(), step.asked);
        ASSERT_EQ(Healths.size(), 1u);
        // Only a prefix is compared, because a waiting health goes on to say more than the
        // expected text.
        EXPECT_EQ(Fared(Healths[0]).substr(0, step.fared.size()), step.fared);
        EXPECT_EQ(Shown(Rows)[0], step.firstRow);
    }
    EXPECT_EQ(Rows[0].Key, "http://example.jp/B");
}

TEST_F(SourcesRunTest, SeveralSourcesMergeByDateFollowNamedFeedsAndRememberMoves) {
    for (const std::string& source : {A, B, C})
        Add(source);
    HttpOutcome moved = FeedAnswer("c1", "Tue, 03 Jun 2025 10:00:00 GMT");
    moved.Answer->MovedTo = CMoved;
    Gets.Table = {
        {A, {FeedAnswer("a1", "Tue, 03 Jun 2025 09:00:00 GMT")}},
        {B,
         {Answer(200, "",
                 "<html><head><link rel=alternate type=application/rss+xml "
                 "href=feed.xml></head></html>")}},
        {BFeed, {FeedAnswer("b1", "Tue, 03 Jun 2025 11:00:00 GMT")}},
        {C, {moved}},
    };
    // The second option bounds the run's Gets; the loop below checks that every request carries
    // the same Deadline.
    RunAt(0, {false, std::chrono::seconds(20)});
    // BFeed comes last because it is only known once B's page has been read.
    EXPECT_EQ(Gets.AskedLines(), (std::vector<std::string>{A, B, C, BFeed}));
    for (const HttpRequest& request : Gets.Asked)
        EXPECT_EQ(request.Deadline, Gets.Asked[0].Deadline) << "one bound for the run's Gets";
    // Rows run newest first by date: b1 at 11:00, c1 at 10:00, a1 at 09:00; the number after @ is
    // the index of the source.
    EXPECT_EQ(Shown(Rows), (std::vector<std::string>{"b1@1", "c1@2", "a1@0", "", "", "", ""}));
    EXPECT_EQ(Rows[0].Date,
              std::chrono::sys_days(std::chrono::June / 3 / 2025) + std::chrono::hours(11));
    EXPECT_EQ(Rows[0].Key, "http://example.jp/b1");
    EXPECT_EQ(std::vector<std::string>(Healths.size(), "ok"),
              (std::vector<std::string>{Fared(Healths[0]), Fared(Healths[1]), Fared(Healths[2])}));

    // At second 90 every item is past its max-age of 60, so each source is asked conditionally: B
    // at its feed and C at the address it moved to.
    Gets.Table = {{A, {Failure(HttpFailureKind::Network, "Connection refused")}},
                  {BFeed, {Answer(304)}},
                  {CMoved, {Answer(304)}}};
    RunAt(90);
    EXPECT_EQ(Gets.AskedLines(), (std::vector<std::string>{
                                     A + " | If-None-Match: \"v-a1\"",
                                     BFeed + " | If-None-Match: \"v-b1\"",
                                     CMoved + " | If-None-Match: \"v-c1\"",
                                 }));
    EXPECT_EQ(Fared(Healths[0]), "failing: Connection refused");
    EXPECT_EQ(Shown(Rows)[2], "a1@0") << "a failing source takes part with its last good rows";
}

TEST_F(SourcesRunTest, EveryFailureIsItsSourcesHealthAndTheRunFinishes) {
    struct Case {
        const char* address;
        Reply reply;
        std::string fared;
    };
    using Kind = HttpFailureKind;
    using How = Reply::Start;
    // Each case is its own source, and source n is case n, which the health check below depends
    // on.
    const Case cases[] = {
        {"http://no-host.example/",
         {Failure(Kind::NoHost, "Host not found")},
         "failing: Host not found"},
        {"http://slow.example/",
         {Failure(Kind::TimedOut, "Timed out after 30 s")},
         "failing: Timed out after 30 s"},
        {"http://private.example/",
         {Failure(Kind::PrivateNetwork, "Not connecting to 10.0.0.1")},
         "failing: Not connecting to 10.0.0.1"},
        {"http://large.example/",
         {Failure(Kind::TooLarge, "The answer is over 8 MiB")},
         "failing: The answer is over 8 MiB"},
        {"https://cert.example/",
         {Failure(Kind::Certificate, "証明書が信頼できません")},
         "failing: 証明書が信頼できません"},
        {"http://reset.example/",
         {Failure(Kind::Network, "Connection reset")},
         "failing: Connection reset"},
        {"http://loop.example/",
         {Failure(Kind::Redirect, "Too many redirects")},
         "failing: Too many redirects"},
        {"http://address.example/",
         {Failure(Kind::Address, "Not an http address")},
         "failing: Not an http address"},
        {"http://memory.example/",
         {Failure(Kind::Resources, "Out of memory")},
         "failing: Out of memory"},
        {"http://gone.example/", {Answer(404)}, "failing: 404 Not Found"},
        {"http://unreadable.example/",
         {Answer(200, "", "<?xml version=\"1.0\"?>\n<rss>\n<channel></item>")},
         "failing: The feed is not well-formed XML"},
        {"http://notxml.example/",
         {Answer(200, "", "<html>parked</html>")},
         "failing: The answer is neither"},
        {"http://start1.example/",
         {{}, 0, How::RaisesBadAlloc},
         "failing: There was not enough memory"},
        {"http://start2.example/",
         {{}, 0, How::RaisesError},
         "failing: Its refresh failed: no sockets left"},
        {"http://start3.example/", {{}, 0, How::GivesNone}, "failing: Its refresh failed"},
        {"http://good.example/", {FeedAnswer("good")}, "ok"},
    };
    for (const Case& c : cases) {
        Add(c.address);
        Gets.Table[c.address] = c.reply;
    }
    RunAt(0);
    ASSERT_EQ(Healths.size(), std::size(cases));
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(cases[n].address);
        EXPECT_EQ(Fared(Healths[n]).substr(0, cases[n].fared.size()), cases[n].fared)
            << Fared(Healths[n]);
    }
    // good is the last case, so its source index is the number of cases minus one.
    EXPECT_EQ(Shown(Rows)[0], "good@" + std::to_string(std::size(cases) - 1));
    // Zero means every Get was dropped, both those that finished and those that failed.
    EXPECT_EQ(Gets.Alive, 0);
}

TEST_F(SourcesRunTest, ASourceStillUnderWayAtTheBoundFailsByIt) {
    Add(A);
    Add(B);
    // A is not in the table, so its Get hangs, and only the 200 ms bound ends it.
    Gets.Table = {{B, {FeedAnswer("b1")}}}; // A never answers
    RunAt(0, {false, std::chrono::milliseconds(200)});
    EXPECT_EQ(Fared(Healths[0]), "failing: Timed out after 200 ms");
    EXPECT_EQ(Fared(Healths[1]), "ok");
    // The hung Get of A was dropped when A failed at the bound.
    EXPECT_EQ(Gets.Alive, 0);
}

TEST_F(SourcesRunTest, EachSourceIsReportedAsItAnswersTheSlowestLast) {
    for (const std::string& source : {A, B, C})
        Add(source);
    Gets.Table = {{A, {FeedAnswer("a1")}}, {B, {FeedAnswer("b1")}}, {C, {FeedAnswer("c1")}}};
    // This first run gives every source a cached feed, so the run at second 90 asks conditionally
    // and has last good rows to fall back on.
    RunAt(0);
    // At 90 s: A answers late, B soon, C fails at once.
    Gets.Table = {{A, {FeedAnswer("a2"), 300}},
                  {B, {FeedAnswer("b2"), 10}},
                  {C, {Failure(HttpFailureKind::Network, "reset")}}};
    // The run is built by hand here so that its Healths and Rows can be read while A is still
    // under way.
    Now = Start + seconds(90);
    SourcesRun run(Sources, Gets, {});
    std::vector<std::size_t> done;
    QObject::connect(&run, &SourcesRun::sourceDone, [&](std::size_t source) {
        done.push_back(source);
        if (source == 1) {
            EXPECT_EQ(Fared(run.Healths()[0]), "ok") << "A keeps its last health until it ends";
            EXPECT_EQ(Fared(run.Healths()[2]), "failing: reset");
            EXPECT_EQ(Shown(run.Rows())[0], "a1@0") << "A's rows are still the last good ones";
        }
    });
    run.Start();
    EXPECT_TRUE(SpinUntil([&] { return run.Finished(); }));
    // C fails at once, B answers after 10 ms and A after 300 ms, so they are reported in the order
    // 2, 1, 0.
    EXPECT_EQ(done, (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_EQ(Shown(run.Rows())[0], "a2@0");
}

TEST_F(SourcesRunTest, UnderAWaitWithNothingCachedTheRowsSayUntilWhen) {
    Add(A);
    Add(B);
    Gets.Table = {{A, {Answer(503, "Retry-After: 120\r\n")}},
                  {B, {Failure(HttpFailureKind::NoHost, "Host not found")}}};
    // At 30 s A is still inside the 120 s wait that began at 0, so only B is asked.
    for (const int second : {0, 30}) {
        SCOPED_TRACE("at second " + std::to_string(second));
        RunAt(second);
        EXPECT_EQ(Rows[0].Row.Title.rfind("The server of " + A + " asks not to be asked", 0), 0u)
            << Rows[0].Row.Title;
        EXPECT_EQ(Rows[0].Source, 0u);
        EXPECT_EQ(Fared(Healths[0]).substr(0, 22), "waiting: The server of");
    }
    // RunAt clears Asked on each run, so this covers only the run at second 30.
    EXPECT_EQ(Gets.AskedLines(), std::vector<std::string>{B}) << "A is not asked under its wait";
}

// Cancelled runs: the Gets go, a reading's result is dropped, nothing more is said and nothing
// of the sources changes after.
TEST_F(SourcesRunTest, ARunDestroyedMidwaySaysNothingMore) {
    Add(A);
    Add(B);
    int said = 0;
    const auto watch = [&](SourcesRun& run) {
        QObject::connect(&run, &SourcesRun::sourceDone, [&] { ++said; });
        QObject::connect(&run, &SourcesRun::finished, [&] { ++said; });
    };
    {
        SCOPED_TRACE("during the Gets");
        // The table is empty at this point, so both Gets hang until the run is destroyed.
        auto run = std::make_unique<SourcesRun>(Sources, Gets, RunOptions{});
        watch(*run);
        run->Start();
        EXPECT_EQ(Gets.Alive, 2);
        run.reset();
        EXPECT_EQ(Gets.Alive, 0);
    }
    {
        SCOPED_TRACE("during a reading");
        std::string items;
        // Twenty thousand items make the reading long enough that the run is destroyed while it is
        // still going on.
        for (int n = 0; n < 20000; ++n)
            items += "<item><title>t" + std::to_string(n) + "</title></item>";
        Gets.Table = {{A, {Answer(200, "", "<rss><channel>" + items + "</channel></rss>")}}};
        auto run = std::make_unique<SourcesRun>(Sources, Gets, RunOptions{});
        watch(*run);
        // B is still missing from the table and hangs; only A's finish fires this hook.
        Gets.AfterEachFinish = [&] {
            run.reset();
        }; // the answer is on its way to the pool
        run->Start();
        EXPECT_TRUE(SpinUntil([&] { return run == nullptr; }));
        Gets.AfterEachFinish = nullptr;
    }
    {
        SCOPED_TRACE("by the handler of a source's end");
        Gets.Table = {{A, {Failure(HttpFailureKind::Network, "reset")}}};
        auto run = std::make_unique<SourcesRun>(Sources, Gets, RunOptions{});
        watch(*run);
        // Destroys the run from inside its own signal handler; the earlier watch connection has
        // already counted this report, which is why said is set back to 0 below.
        QObject::connect(run.get(), &SourcesRun::sourceDone, [&] { run.reset(); });
        run->Start();
        EXPECT_TRUE(SpinUntil([&] { return run == nullptr; }));
        said = 0;
    }
    // The predicate is never true, so this simply spins the event loop for the full 300.
    SpinUntil([] { return false; }, 300); // for any reading still on the pool
    RunPostedWork();
    EXPECT_EQ(said, 0);
    // Source 0 is A, whose long reading was cancelled and which then failed in the last case, so
    // it has no items.
    EXPECT_FALSE(Sources[0]->Items()) << "the cancelled reading's rows were not taken";
    // B never finished in any of the three runs, so its health was never set.
    EXPECT_EQ(Fared(Sources[1]->Health()), "unknown");
}

} // namespace
