#include "TNMHTTP.h"

#include "Exception.h"
#include "FailureMessage.h"
#include "LoopbackServer.h"
#include "TestApplication.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Event loops for the component's waits, for every test of this executable.
const auto* const Application =
    testing::AddGlobalTestEnvironment(new TestApplication(TestApplication::Kind::Core));

using namespace std::chrono_literals;
using Connection = LoopbackServer::Connection;

const std::string Page = "<html><!---midashi-->headlines<!---/midashi--></html>";

class TNMHTTPTest : public ::testing::Test {
protected:
    TNMHTTPTest() {
        Http.TimeOut = 500ms;
        Http.OnFailure = [this](CmdType cmd) {
            Failures.push_back(cmd);
        };
        Http.OnInvalidHost = [this](bool& handled) {
            ++InvalidHostCalls;
            handled = HandleInvalidHost;
        };
    }

    // The message of the exception that Get raised, or nullopt when it returned.
    template <typename E = Exception> std::optional<std::string> GetFails(const std::string& url) {
        return FailureMessage<E>([&] { Http.Get(url); });
    }

    TNMHTTP Http;
    std::vector<CmdType> Failures;
    int InvalidHostCalls = 0;
    bool HandleInvalidHost = false;
};

TEST_F(TNMHTTPTest, FetchesThePageWithAnExactHttp10Request) {
    LoopbackServer server(Answering(HttpAnswer("200 OK", "Content-Type: text/html\r\n", Page)));
    Http.Get(server.Url("/index.html?a=1"));
    EXPECT_EQ(Http.StatusCode, 200);
    EXPECT_EQ(Http.Header, "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n");
    EXPECT_EQ(Http.Body, Page);
    EXPECT_TRUE(Failures.empty());
    const std::string expected =
        "GET /index.html?a=1 HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) +
        "\r\n\r\n";
    EXPECT_EQ(server.Requests(), std::vector<std::string>{expected});
    EXPECT_TRUE(server.WaitForClientCloses(1));
}

TEST_F(TNMHTTPTest, PortSettingOverridesThePortOfTheUrl) {
    LoopbackServer server(Answering(HttpAnswer("200 OK", "", Page)));
    Http.Port = server.Port();
    Http.Get("http://127.0.0.1/");
    EXPECT_EQ(Http.Body, Page);
    EXPECT_TRUE(
        server.Requests().at(0).ends_with(":" + std::to_string(server.Port()) + "\r\n\r\n"));
}

TEST_F(TNMHTTPTest, RefusesAddressesItCannotFetch) {
    EXPECT_EQ(GetFails<ESockError>("not a url"), "Invalid URL");
    EXPECT_EQ(GetFails<ESockError>("ftp://127.0.0.1/"), "Unsupported URL scheme \"ftp\"");
}

TEST_F(TNMHTTPTest, ReadsTheBodyToTheCloseWhateverContentLengthSays) {
    LoopbackServer server([](Connection& c) {
        c.Send(HttpAnswer("200 OK", "Content-Length: 5\r\n", "first"));
        c.Idle(50ms);
        c.Send(" and more after a pause");
    });
    Http.Get(server.Url());
    EXPECT_EQ(Http.Body, "first and more after a pause");
}

TEST_F(TNMHTTPTest, ErrorAnswerCallsOnFailureAndReturnsWithItsBody) {
    LoopbackServer server(Answering(HttpAnswer("404 Not Found", "", "<h1>gone</h1>")));
    Http.Body = "from an earlier fetch";
    EXPECT_EQ(GetFails(server.Url()), std::nullopt);
    EXPECT_EQ(Failures, std::vector<CmdType>{CmdType::CmdGET});
    EXPECT_EQ(Http.StatusCode, 404);
    EXPECT_EQ(Http.Body, "<h1>gone</h1>");
}

TEST_F(TNMHTTPTest, FollowsRelativeRedirectsToTheLastAnswer) {
    LoopbackServer server([](Connection& c) {
        if (c.Target() == "/dir/start")
            c.Send(HttpAnswer("301 Moved", "Location: ../moved?x=1\r\n", "old body"));
        else if (c.Target() == "/moved?x=1")
            c.Send(HttpAnswer("307 Temporary", "Location: /final\r\n", ""));
        else
            c.Send(HttpAnswer("200 OK", "", "final page " + c.Target()));
    });
    Http.Get(server.Url("/dir/start"));
    EXPECT_EQ(Http.Body, "final page /final");
    ASSERT_EQ(server.Requests().size(), 3u);
    EXPECT_TRUE(server.Requests()[1].starts_with("GET /moved?x=1 HTTP/1.0\r\n"));
    EXPECT_TRUE(server.WaitForClientCloses(3));
}

// Each row: what the server does, the start of the message Get must raise, and how many
// connections the client makes until then.
struct Misbehaviour {
    const char* Name;
    LoopbackServer::Script Script;
    std::string Message;
    std::size_t Connections = 1;
};

const std::string GiantChunk(64 * 1024, 'x');

std::vector<Misbehaviour> Misbehaviours() {
    return {
        {"never answers", [](Connection& c) { c.Idle(5s); }, "Timed out after 500 ms"},
        {"never closes",
         [](Connection& c) {
             c.Send(HttpAnswer("200 OK", "", "part"));
             c.Idle(5s);
         },
         "Timed out after 500 ms"},
        {"trickles forever",
         [](Connection& c) {
             c.Send("HTTP/1.0 200 OK\r\n\r\n");
             while (c.Idle(20ms) && c.Send("."))
                 ;
         },
         "Timed out after 500 ms"},
        {"resets mid-body",
         [](Connection& c) {
             c.Send(HttpAnswer("200 OK", "", "half a pa"));
             c.Idle(30ms);
             c.Reset();
         },
         "104: Connection reset by peer"},
        {"redirects in a loop", Answering(HttpAnswer("302 Found", "Location: /again\r\n", "")),
         "Too many redirects (more than 3)", 4},
        {"redirects without Location", Answering(HttpAnswer("301 Moved", "", "")),
         "HTTP status 301 without a Location"},
        {"answers 304", Answering(HttpAnswer("304 Not Modified", "", "")),
         "Unsupported HTTP status 304"},
        {"sends a giant body",
         [](Connection& c) {
             c.Send("HTTP/1.0 200 OK\r\n\r\n");
             for (int i = 0; i < 64 && c.Send(GiantChunk); ++i)
                 ;
         },
         "The page is larger than 1048576 bytes"},
        {"closes before the announced length",
         [](Connection& c) {
             c.Send(HttpAnswer("200 OK", "Content-Length: 3221225472\r\n", std::string(1536, 'x')));
         },
         "The connection closed after 1536 of 3221225472 bytes"},
        {"sends a giant head",
         [](Connection& c) {
             c.Send("HTTP/1.0 200 OK\r\n");
             for (int i = 0; i < 2000 && c.Send("X-Filler: " + std::string(60, 'y') + "\r\n"); ++i)
                 ;
         },
         "The server's answer header is larger than 65536 bytes"},
        {"answers garbage", Answering("<html>no status line</html>"),
         "The server's answer is not HTTP"},
        {"closes without answering", [](Connection&) {}, "The server's answer is not HTTP"},
    };
}

TEST_F(TNMHTTPTest, MisbehavingServersEndInAClearErrorAndAClosedConnection) {
    Http.MaxRedirects = 3;
    Http.MaxBodyBytes = 1 << 20;
    for (const Misbehaviour& row : Misbehaviours()) {
        SCOPED_TRACE(row.Name);
        LoopbackServer server(row.Script);
        Http.Body = "stale";
        const std::optional<std::string> message = GetFails<ESockError>(server.Url());
        ASSERT_TRUE(message);
        EXPECT_NE(Http.Body, "stale");
        EXPECT_EQ(server.Requests().size(), row.Connections);
        EXPECT_TRUE(message->starts_with(row.Message)) << *message;
        const bool serverReset = row.Message.starts_with("104");
        EXPECT_TRUE(serverReset ||
                    server.WaitForClientCloses(static_cast<int>(server.Requests().size())));
        EXPECT_TRUE(Failures.empty());
    }
}

TEST_F(TNMHTTPTest, RedirectToAnotherSchemeFailsNamingIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"file:///etc/passwd", "\"file\""},
        {"ftp://127.0.0.1/x", "\"ftp\""},
        {"data:text/html,<h1>x</h1>", "\"data\""},
    };
    for (const auto& [location, scheme] : cases) {
        LoopbackServer server(
            Answering(HttpAnswer("302 Found", std::string("Location: ") + location + "\r\n", "")));
        const std::optional<std::string> message = GetFails<ESockError>(server.Url());
        ASSERT_TRUE(message) << location;
        EXPECT_NE(message->find(scheme), std::string::npos) << *message;
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

TEST_F(TNMHTTPTest, RefusedConnectionFails) {
    EXPECT_EQ(
        GetFails<ESockError>("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/"),
        "Connection Failed");
}

TEST_F(TNMHTTPTest, UnresolvableHostNotifiesThenFails) {
    EXPECT_EQ(GetFails<EHostNotFound>("http://no-such-host.invalid/"), "Null Remote Address");
    EXPECT_EQ(InvalidHostCalls, 1);

    HandleInvalidHost = true;
    EXPECT_EQ(GetFails<EAbort>("http://no-such-host.invalid/"), "");
    EXPECT_EQ(InvalidHostCalls, 2);
}

TEST_F(TNMHTTPTest, SecondGetWhileRunningIsRefusedAndLeavesTheFirstAlone) {
    LoopbackServer server([](Connection& c) {
        c.Idle(150ms);
        c.Send(HttpAnswer("200 OK", "", Page));
    });
    std::optional<std::string> secondMessage;
    QTimer::singleShot(30ms, [&] { secondMessage = GetFails<ESockError>(server.Url("/second")); });
    Http.Get(server.Url("/first"));
    EXPECT_EQ(secondMessage, "Already connected");
    EXPECT_EQ(Http.Body, Page);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(TNMHTTPTest, EndingTheEventLoopsAbortsTheFetchPromptly) {
    Http.TimeOut = 10s;
    LoopbackServer server([](Connection& c) { c.Idle(10s); });
    QTimer::singleShot(50ms, [] { QCoreApplication::exit(0); });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(GetFails<EAbort>(server.Url()), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the abort waited for the time-out";
    EXPECT_TRUE(server.WaitForClientCloses(1));

    // A finished application loop clears the request to quit for the tests that follow.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
}

} // namespace
