// The request of a source the user set: HTTP/1.1, identified, compressed, conditional.

#include "SourceRequest.h"

#include "CurlEncodings.h"
#include "Exception.h"
#include "FailureMessage.h"
#include "HttpWait.h"
#include "LoopbackServer.h"
#include "TNMHTTP.h"
#include "TestApplication.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Connection = LoopbackServer::Connection;

class SourceRequestTest : public ::testing::Test {
protected:
    SourceRequestTest() {
        Http.TimeOut = 2s;
        Http.OnFailure = [this](CmdType) {
            ++Failures;
        };
    }
    void Get(const std::string& url, std::vector<std::string> conditional = {}) {
        Http.Get(url, HttpDeadline(Http.TimeOut), SourceRequest{std::move(conditional)});
    }
    std::optional<std::string> GetFails(const std::string& url) {
        return FailureMessage([&] { Get(url); });
    }

    TNMHTTP Http;
    int Failures = 0;
};

const std::string AcceptEncoding = "Accept-Encoding: " + DecodedEncodings() + "\r\n";

TEST_F(SourceRequestTest, FirstAndConditionalRequestsHaveExactlyTheseBytes) {
    LoopbackServer server(Answering(HttpAnswer("200 OK", "", "feed")));
    const std::string host = "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
    const std::string agent = "User-Agent: " + SourceUserAgent() + "\r\n";
    Get(server.Url("/feed.xml"));
    Get(server.Url("/feed.xml"), {"If-None-Match: W/\"17\"", "If-Modified-Since: Sat"});
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0],
              "GET /feed.xml HTTP/1.1\r\n" + host + agent + AcceptEncoding + "\r\n");
    EXPECT_EQ(server.Requests()[1],
              "GET /feed.xml HTTP/1.1\r\n" + host + agent + AcceptEncoding +
                  "If-None-Match: W/\"17\"\r\nIf-Modified-Since: Sat\r\n\r\n");
    EXPECT_EQ(SourceUserAgent(),
              "Marquel/" MARQUEL_VERSION " (desktop headline ticker; asks at most once a minute)");
}

TEST_F(SourceRequestTest, NotModifiedAnswersOnlyAConditionalRequest) {
    LoopbackServer server(Answering("HTTP/1.1 304 Not Modified\r\nETag: \"2\"\r\n\r\n"));
    Get(server.Url(), {"If-None-Match: \"1\""});
    EXPECT_EQ(Http.StatusCode, 304);
    EXPECT_EQ(Http.Body, "");
    EXPECT_EQ(Failures, 0);
    EXPECT_EQ(GetFails(server.Url()), "Unsupported HTTP status 304");
}

TEST_F(SourceRequestTest, BodiesAreDecodedAndTheCapHoldsForTheDecodedBody) {
    const std::string feed(200 * 1024, 'f');
    LoopbackServer server(
        Answering(HttpAnswer("200 OK", "Content-Encoding: gzip\r\n", Gzipped(feed))));
    Get(server.Url());
    EXPECT_EQ(Http.Body, feed);

    // 16 MiB of zeros in about 16 KiB: cut at the cap, not inflated into memory.
    server.SetScript(Answering(
        HttpAnswer("200 OK", "Content-Encoding: gzip\r\n", Gzipped(std::string(16 << 20, '\0')))));
    Http.MaxBodyBytes = 1 << 20;
    EXPECT_EQ(GetFails(server.Url()), "The page is larger than 1048576 bytes");
    EXPECT_EQ(Http.Body, "");
}

TEST_F(SourceRequestTest, TheBodyEndsWhereItsHeadSaysOnAConnectionLeftOpen) {
    struct Case {
        const char* Name;
        std::string Answer;
        std::string Body;
    };
    const Case cases[] = {
        {"Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nfeed", "feed"},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nfe\r\n2\r\ned\r\n0\r\n\r\n",
         "feed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoopbackServer server([&](Connection& connection) {
            connection.Send(c.Answer);
            connection.Idle(10s);
        });
        const auto start = std::chrono::steady_clock::now();
        Get(server.Url());
        EXPECT_EQ(Http.Body, c.Body);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "did not wait for the close";
    }
}

TEST_F(SourceRequestTest, ABodyCutShortFails) {
    LoopbackServer server(Answering("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nfeed"));
    EXPECT_EQ(GetFails(server.Url()).value_or("").rfind("The page could not be fetched", 0), 0u);
}

TEST_F(SourceRequestTest, OnlyLeadingPermanentRedirectsTellWhereTheAddressMoved) {
    struct Case {
        const char* Name;
        std::vector<int> Statuses; // of the redirects, in order, before the 200
        const char* MovedTo;       // the path, empty for none
    };
    const Case cases[] = {
        {"none", {}, ""},
        {"301", {301}, "/1"},
        {"301 then 308", {301, 308}, "/2"},
        {"301 then 302", {301, 302}, "/1"},
        {"302 then 301", {302, 301}, ""},
        {"307", {307}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoopbackServer server([&](Connection& connection) {
            const std::string target = connection.Target();
            const std::size_t hop = target == "/" ? 0 : std::stoul(target.substr(1));
            if (hop < c.Statuses.size())
                connection.Send(HttpAnswer(std::to_string(c.Statuses[hop]) + " Moved",
                                           "Location: /" + std::to_string(hop + 1) + "\r\n", ""));
            else
                connection.Send(HttpAnswer("200 OK", "", "feed"));
        });
        Get(server.Url());
        EXPECT_EQ(Http.Body, "feed");
        EXPECT_EQ(Http.MovedTo, *c.MovedTo ? server.Url(c.MovedTo) : "");
    }
}

// A server that wants the login user:s3cret, and the netrc file that the tests point NETRC at.
class LoginTest : public SourceRequestTest {
protected:
    LoginTest() { ::setenv("NETRC", Netrc.c_str(), 1); }
    ~LoginTest() override { ::unsetenv("NETRC"); }
    void WriteNetrc(const std::string& text) const { std::ofstream(Netrc) << text; }
    int StatusWith(std::optional<HttpLogin> login, const std::string& loginFor) {
        Http.Get(Server.Url("/feed"), HttpDeadline(Http.TimeOut),
                 SourceRequest{{}, std::move(login), loginFor});
        return Http.StatusCode;
    }

    LoopbackServer Server{[](Connection& connection) {
        const bool loggedIn =
            connection.Request().find("\r\nAuthorization: Basic dXNlcjpzM2NyZXQ=\r\n") !=
            std::string::npos;
        connection.Send(loggedIn ? HttpAnswer("200 OK", "", "feed")
                                 : HttpAnswer("401 Unauthorized",
                                              "WWW-Authenticate: Basic realm=\"feed\"\r\n", ""));
    }};
    std::string Netrc = ::testing::TempDir() + "marquel-netrc";
};

TEST_F(LoginTest, TheAddressLoginOrNetrcLogsInAtTheirOwnOriginOnly) {
    WriteNetrc("");
    EXPECT_EQ(StatusWith(std::nullopt, ""), 401);
    EXPECT_EQ(StatusWith(HttpLogin{"user", "s3cret"}, Server.Url("/")), 200);
    EXPECT_EQ(StatusWith(HttpLogin{"user", "s3cret"},
                         "https://127.0.0.1:" + std::to_string(Server.Port()) + "/"),
              401)
        << "a login for https went over http";
    WriteNetrc("machine 127.0.0.1 login user password s3cret\n");
    EXPECT_EQ(StatusWith(std::nullopt, ""), 200);
    EXPECT_EQ(StatusWith(HttpLogin{"user", ""}, Server.Url("/")), 200) << "netrc's password";
}

TEST_F(LoginTest, ARedirectToAnotherOriginDoesNotTakeTheLoginAlong) {
    WriteNetrc("");
    LoopbackServer elsewhere(Answering(HttpAnswer("200 OK", "", "feed")));
    Server.SetScript(
        Answering(HttpAnswer("302 Found", "Location: " + elsewhere.Url("/feed") + "\r\n", "")));
    EXPECT_EQ(StatusWith(HttpLogin{"user", "s3cret"}, Server.Url("/")), 200);
    ASSERT_EQ(elsewhere.Requests().size(), 1u);
    EXPECT_EQ(elsewhere.Requests()[0].find("Authorization"), std::string::npos);
    EXPECT_NE(Server.Requests()[0].find("Authorization"), std::string::npos);
}

} // namespace
