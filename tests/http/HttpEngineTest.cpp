// The engine: each Get's outcome, connections kept and bounded per host, a dropped Get or engine
// ending at once, and large answers waiting for a place.

#include "HttpEngine.h"

#include "GetToEnd.h"
#include "KeepAliveServer.h"
#include "LoopbackServer.h"

#include <QObject>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Connection = LoopbackServer::Connection;
using Kind = HttpFailureKind;

// Each test gets a fresh engine, and Outcome runs one Get to its end on it.
class HttpEngineTest : public ::testing::Test {
protected:
    HttpOutcome Outcome(HttpRequest request) { return OutcomeOf(Engine, std::move(request)); }

    HttpEngine Engine;
};

TEST_F(HttpEngineTest, EachGetEndsInAnAnswerOrAFailureOfItsKind) {
    struct Case {
        const char* Name;
        LoopbackServer::Script Script;
        // The default leaves the request as RequestOf built it.
        std::function<void(HttpRequest&)> Adjust = [](HttpRequest&) {
        };
        int Status = 0;                   // an answer with this status
        std::optional<Kind> Failure = {}; // or a failure of this kind
        std::string Text = {};            // which starts with this
    };
    // A 304 is an answer only when conditional lines were sent, and otherwise it fails as an
    // unsupported status. Unsetting Deadline puts it at the steady clock's epoch, already past.
    // The head cap of 65536 is the engine's own, since no case sets it.
    const Case cases[] = {
        {"200", Answering(HttpAnswer("200 OK", "", "feed")), {}, 200},
        {"404 is an answer", Answering(HttpAnswer("404 Not Found", "", "gone")), {}, 404},
        {"304 to a conditional request", Answering(HttpAnswer("304 Not Modified", "", "")),
         [](HttpRequest& r) { r.ConditionalLines = {"If-None-Match: \"1\""}; }, 304},
        {"304 to a plain request",
         Answering(HttpAnswer("304 Not Modified", "", "")),
         {},
         0,
         Kind::Redirect,
         "Unsupported HTTP status 304"},
        {"a redirect loop", Answering(HttpAnswer("302 Found", "Location: /again\r\n", "")),
         [](HttpRequest& r) { r.MaxRedirects = 3; }, 0, Kind::Redirect,
         "Too many redirects (more than 3)"},
        {"a body over its cap", Answering(HttpAnswer("200 OK", "", std::string(17, 'x'))),
         [](HttpRequest& r) { r.MaxBodyBytes = 16; }, 0, Kind::TooLarge,
         "The page is larger than 16 bytes"},
        {"a head over its cap",
         Answering("HTTP/1.0 200 OK\r\nX-Filler: " + std::string(70'000, 'y') + "\r\n\r\n"),
         {},
         0,
         Kind::TooLarge,
         "The server's answer header is larger than 65536 bytes"},
        {"the deadline", [](Connection& c) { c.Idle(5s); },
         [](HttpRequest& r) { r.Deadline = std::chrono::steady_clock::now() + 300ms; }, 0,
         Kind::TimedOut, "Timed out after 300 ms"},
        {"a deadline passed already", Answering(HttpAnswer("200 OK", "", "feed")),
         [](HttpRequest& r) { r.Deadline = {}; }, 0, Kind::TimedOut, "Timed out after 0"},
        {"no host",
         {},
         [](HttpRequest& r) { r.Url = "http://no-such-host.invalid/"; },
         0,
         Kind::NoHost,
         "The server's name cannot be found"},
        {"refused",
         {},
         [](HttpRequest& r) {
             // A free port nothing listens on, so the connection is refused.
             r.Url = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/";
         },
         0,
         Kind::Network,
         "Connection Failed"},
        {"not http",
         {},
         [](HttpRequest& r) { r.Url = "ftp://127.0.0.1/"; },
         0,
         Kind::Address,
         "Unsupported URL scheme \"ftp\""},
        {"a port out of range",
         {},
         [](HttpRequest& r) { r.Port = 70000; },
         0,
         Kind::Address,
         "Invalid port 70000"},
        {"public only, to this machine", Answering(HttpAnswer("200 OK", "", "local service")),
         [](HttpRequest& r) { r.PublicOnly = true; }, 0, Kind::PrivateNetwork,
         "Not connecting to 127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cases without a script still get a server, so RequestOf has a URL that Adjust can then
        // replace or re-port.
        LoopbackServer server(c.Script ? c.Script : Answering(""));
        HttpRequest request = RequestOf(server.Url());
        if (c.Adjust)
            c.Adjust(request);
        const HttpOutcome outcome = Outcome(std::move(request));
        // Exactly one of answer and failure must be set.
        ASSERT_NE(outcome.Answer.has_value(), outcome.Failure.has_value());
        if (c.Failure) {
            ASSERT_TRUE(outcome.Failure);
            EXPECT_EQ(outcome.Failure->Kind, *c.Failure);
            EXPECT_TRUE(outcome.Failure->Text.starts_with(c.Text)) << outcome.Failure->Text;
            continue;
        }
        // By the check above, a missing answer means a failure is present, so its text can be
        // printed.
        ASSERT_TRUE(outcome.Answer) << outcome.Failure->Text;
        EXPECT_EQ(outcome.Answer->StatusCode, c.Status);
        // Every server here is on loopback, so no answer started on a public host.
        EXPECT_FALSE(outcome.Answer->StartedOnPublicHost);
    }
}

// Three rounds of 16 make 48 requests. Connections are counted across all rounds against
// ConnectionsPerHost, so kept connections must also be reused between rounds.
TEST_F(HttpEngineTest, SixteenGetsOfOneHostShareAtMostTwoConnectionsOverThreeRounds) {
    KeepAliveServer server;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<HttpGet>> gets;
        for (int source = 0; source < 16; ++source)
            gets.push_back(Engine.Get(RequestOf(server.Url("/" + std::to_string(source)))));
        std::vector<HttpGet*> running;
        for (const auto& get : gets)
            running.push_back(get.get());
        RunUntilFinished(running);
        for (const auto& get : gets) {
            const HttpOutcome outcome = get->TakeOutcome();
            ASSERT_TRUE(outcome.Answer) << outcome.Failure->Text;
            EXPECT_EQ(outcome.Answer->Body, "feed");
        }
    }
    EXPECT_EQ(server.Requests(), 48);
    EXPECT_LE(server.Connections(), HttpEngine::ConnectionsPerHost);
}

// A kept connection opens no socket, so the address check on connecting never sees it again.
TEST_F(HttpEngineTest, APublicOnlyGetDoesNotRideAConnectionToThisMachine) {
    // The first get leaves a kept connection to loopback. The public-only get must then fail
    // without sending anything, which leaves the server at one request over one connection.
    KeepAliveServer server;
    ASSERT_TRUE(Outcome(RequestOf(server.Url())).Answer);
    HttpRequest publicOnly = RequestOf(server.Url("/admin"));
    publicOnly.PublicOnly = true;
    const HttpOutcome outcome = Outcome(std::move(publicOnly));
    ASSERT_TRUE(outcome.Failure);
    EXPECT_EQ(outcome.Failure->Kind, Kind::PrivateNetwork);
    EXPECT_EQ(server.Requests(), 1) << "the request went out";
    EXPECT_EQ(server.Connections(), 1);
}

// A server that wants the login user:s3cret, and the netrc file NETRC points at.
class EngineLoginTest : public HttpEngineTest {
protected:
    // NETRC is set for each test and unset after it, so other tests never read this file.
    EngineLoginTest() { ::setenv("NETRC", Netrc.c_str(), 1); }
    ~EngineLoginTest() override { ::unsetenv("NETRC"); }

    // The server answers 200 only when the request carries the expected Basic header, and 401
    // otherwise.
    static LoopbackServer::Script WantingLogin() {
        return [](Connection& c) {
            const bool loggedIn =
                c.Request().find("\r\nAuthorization: Basic dXNlcjpzM2NyZXQ=\r\n") !=
                std::string::npos;
            c.Send(loggedIn ? HttpAnswer("200 OK", "", "feed")
                            : HttpAnswer("401 Unauthorized", "", ""));
        };
    }

    std::string Netrc = ::testing::TempDir() + "marquel-engine-netrc";
};

TEST_F(EngineLoginTest, LoginsGoToTheHostTheUserSetOnly) {
    LoopbackServer elsewhere(WantingLogin());
    const std::string other = "http://localhost:" + std::to_string(elsewhere.Port()) + "/feed";
    LoopbackServer source([&](Connection& c) {
        if (c.Target() == "/away")
            c.Send(HttpAnswer("302 Found", "Location: " + other + "\r\n", ""));
        else
            WantingLogin()(c);
    });
    struct Case {
        const char* Name;
        std::string Netrc;
        std::optional<HttpLogin> Login;
        std::string Path;
        int Status;
        std::string LoginFor = {}; // empty: the source's own origin
    };
    const std::string netrcEntry = "machine 127.0.0.1 login user password s3cret\n";
    const Case cases[] = {
        {"no login", "", std::nullopt, "/", 401},
        {"the address login", "", HttpLogin{"user", "s3cret"}, "/", 200},
        {"a login for https, over http", "", HttpLogin{"user", "s3cret"}, "/", 401,
         "https://127.0.0.1:" + std::to_string(source.Port()) + "/"},
        {"netrc's entry for the host", netrcEntry, std::nullopt, "/", 200},
        {"netrc's password for the address's user", netrcEntry, HttpLogin{"user", ""}, "/", 200},
        {"netrc's default", "default login user password s3cret\n", std::nullopt, "/", 200},
        {"the address login, redirected to another host", "", HttpLogin{"user", "s3cret"}, "/away",
         401},
        {"netrc's default, redirected to another host", "default login user password s3cret\n",
         std::nullopt, "/away", 401},
        {"netrc's entry for the other host, redirected there",
         "machine localhost login user password s3cret\n", std::nullopt, "/away", 401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case rewrites the file from scratch, and an empty entry leaves it empty.
        std::ofstream(Netrc) << c.Netrc;
        HttpRequest request = RequestOf(source.Url(c.Path));
        request.Login = c.Login;
        // A login applies only to LoginFor's origin, so the https origin does not match this http
        // URL.
        request.LoginFor = c.LoginFor.empty() ? source.Url() : c.LoginFor;
        const HttpOutcome outcome = Outcome(std::move(request));
        ASSERT_TRUE(outcome.Answer) << outcome.Failure->Text;
        EXPECT_EQ(outcome.Answer->StatusCode, c.Status);
    }
    for (const std::string& request : elsewhere.Requests())
        EXPECT_EQ(request.find("Authorization"), std::string::npos);
}

// Waiting for the request proves the transfer is in flight. Dropping the get must close its
// connection at once, and a later get must still work.
TEST_F(HttpEngineTest, ADroppedGetEndsItsTransferAtOnce) {
    LoopbackServer server([](Connection& c) { c.Idle(10s); });
    std::unique_ptr<HttpGet> get = Engine.Get(RequestOf(server.Url(), 10s));
    while (server.Requests().empty())
        RunFor(10ms);
    get.reset();
    EXPECT_TRUE(server.WaitForClientCloses(1));
    KeepAliveServer next;
    EXPECT_TRUE(Outcome(RequestOf(next.Url())).Answer) << "the engine goes on";
}

TEST(HttpEngineEnd, DestroyingTheEngineEndsEveryGetWithoutFinishingAny) {
    LoopbackServer silent([](Connection& c) { c.Idle(10s); }); // one connection at a time
    auto engine = std::make_unique<HttpEngine>();
    std::vector<std::unique_ptr<HttpGet>> gets;
    for (const char* path : {"/1", "/2", "/3"})
        gets.push_back(engine->Get(RequestOf(silent.Url(path), 10s)));
    int finished = 0;
    for (const auto& get : gets)
        QObject::connect(get.get(), &HttpGet::finished, [&] { ++finished; });
    while (silent.Requests().empty())
        RunFor(5ms);
    // The engine is destroyed while the first get is in flight and the other two are queued behind
    // the silent server.
    engine.reset();
    EXPECT_TRUE(silent.WaitForClientCloses(1));
    // Leaves time for any queued finished signal to arrive before counting.
    RunFor(50ms);
    EXPECT_EQ(finished, 0);
    gets.clear(); // after their engine: nothing to end any more
}

// Bytes that differ along the body, so one lost or repeated chunk shows.
std::string Numbered(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t n = 0; n < size; ++n)
        bytes[n] = static_cast<char>('a' + (n + n / 4093) % 26);
    return bytes;
}

TEST(HttpEnginePlaces, ALargeAnswerWaitsForAPlaceAndGoesOnWholeWhenOneIsReleased) {
    // 3 << 20 is 3 MiB, large enough to need a place.
    const std::string feed = Numbered(3 << 20);
    const std::pair<const char*, std::string> answers[] = {
        {"plain", HttpAnswer("200 OK", "", feed)},
        {"gzip", HttpAnswer("200 OK", "Content-Encoding: gzip\r\n", Gzipped(feed))},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        // There is one place: the first answer holds it and the second must wait. In the gzip run,
        // the decoded body is compared with the feed, so decoding must survive the wait intact.
        AnswerPlaces places(1);
        HttpEngine engine(places);
        LoopbackServer first(Answering(answer));
        LoopbackServer second(Answering(answer));
        const std::unique_ptr<HttpGet> holding = engine.Get(RequestOf(first.Url(), 10s));
        RunUntilFinished({holding.get()});
        HttpOutcome held = holding->TakeOutcome();
        ASSERT_TRUE(held.Answer && held.Answer->Place);
        EXPECT_FALSE(places.AnyFree());

        const std::unique_ptr<HttpGet> waiting = engine.Get(RequestOf(second.Url(), 10s));
        // 300 ms without finishing shows the second answer did not grow without a place.
        RunFor(300ms);
        EXPECT_FALSE(waiting->Finished()) << "grew without a place";
        // Releasing the held place lets the waiting transfer go on.
        held.Answer->Place.reset();
        RunUntilFinished({waiting.get()});
        const HttpOutcome outcome = waiting->TakeOutcome();
        ASSERT_TRUE(outcome.Answer);
        EXPECT_TRUE(outcome.Answer->Body == feed) << outcome.Answer->Body.size() << " bytes";
        EXPECT_TRUE(outcome.Answer->Place);
    }
}

// With no places at all, the 2 MiB answer can never get one, so only its 300 ms deadline ends it,
// as a timeout.
TEST(HttpEnginePlaces, AnAnswerWaitingForAPlaceEndsAtTheDeadline) {
    AnswerPlaces none(0);
    HttpEngine engine(none);
    LoopbackServer server(Answering(HttpAnswer("200 OK", "", Numbered(2 << 20))));
    const std::unique_ptr<HttpGet> get = engine.Get(RequestOf(server.Url(), 300ms));
    RunUntilFinished({get.get()});
    const HttpOutcome outcome = get->TakeOutcome();
    ASSERT_TRUE(outcome.Failure);
    EXPECT_EQ(outcome.Failure->Kind, Kind::TimedOut);
}

} // namespace
