// The request of a source the user set: HTTP/1.1, identified, compressed, conditional.

#include "SourceRequest.h"

#include "CurlEncodings.h"
#include "GetToEnd.h"
#include "HttpEngine.h"
#include "LoopbackServer.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Connection = LoopbackServer::Connection;
using Kind = HttpFailureKind;

class SourceRequestTest : public ::testing::Test {
protected:
    HttpOutcome Outcome(const std::string& url, std::vector<std::string> conditional = {}) {
        HttpRequest request = RequestOf(url);
        request.ConditionalLines = std::move(conditional);
        return OutcomeOf(Engine, std::move(request));
    }
    // The body of the answer that the Get ended in; "" when it failed (the test then fails too).
    std::string BodyOf(const std::string& url) {
        const HttpOutcome outcome = Outcome(url);
        if (!outcome.Answer) {
            ADD_FAILURE() << outcome.Failure->Text;
            return "";
        }
        return outcome.Answer->Body;
    }

    HttpEngine Engine;
};

const std::string AcceptEncoding = "Accept-Encoding: " + DecodedEncodings() + "\r\n";

TEST_F(SourceRequestTest, FirstAndConditionalRequestsHaveExactlyTheseBytes) {
    LoopbackServer server(Answering(HttpAnswer("200 OK", "", "feed")));
    const std::string host = "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
    const std::string agent = "User-Agent: " + SourceUserAgent() + "\r\n";
    EXPECT_TRUE(Outcome(server.Url("/feed.xml")).Answer);
    EXPECT_TRUE(
        Outcome(server.Url("/feed.xml"), {"If-None-Match: W/\"17\"", "If-Modified-Since: Sat"})
            .Answer);
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0],
              "GET /feed.xml HTTP/1.1\r\n" + host + agent + AcceptEncoding + "\r\n");
    EXPECT_EQ(server.Requests()[1],
              "GET /feed.xml HTTP/1.1\r\n" + host + agent + AcceptEncoding +
                  "If-None-Match: W/\"17\"\r\nIf-Modified-Since: Sat\r\n\r\n");
    EXPECT_EQ(SourceUserAgent(),
              "Marquel/" MARQUEL_VERSION " (desktop headline ticker; asks at most once a minute)");
}

TEST_F(SourceRequestTest, BodiesAreDecodedAndTheCapHoldsForTheDecodedBody) {
    const std::string feed(200 * 1024, 'f');
    LoopbackServer server(
        Answering(HttpAnswer("200 OK", "Content-Encoding: gzip\r\n", Gzipped(feed))));
    EXPECT_TRUE(BodyOf(server.Url()) == feed);

    // 16 MiB of zeros in about 16 KiB: cut at the cap, not inflated into memory.
    server.SetScript(Answering(
        HttpAnswer("200 OK", "Content-Encoding: gzip\r\n", Gzipped(std::string(16 << 20, '\0')))));
    HttpRequest capped = RequestOf(server.Url());
    capped.MaxBodyBytes = 1 << 20;
    const HttpOutcome outcome = OutcomeOf(Engine, std::move(capped));
    ASSERT_TRUE(outcome.Failure);
    EXPECT_EQ(outcome.Failure->Kind, Kind::TooLarge);
    EXPECT_EQ(outcome.Failure->Text, "The page is larger than 1048576 bytes");
}

// The server keeps the connection open long past the deadline: a Get that waited for the close
// would time out.
TEST_F(SourceRequestTest, TheBodyEndsWhereItsHeadSaysOnAConnectionLeftOpen) {
    struct Case {
        const char* Name;
        std::string Answer;
    };
    const Case cases[] = {
        {"Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nfeed"},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nfe\r\n2\r\ned\r\n0\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoopbackServer server([&](Connection& connection) {
            connection.Send(c.Answer);
            connection.Idle(10s);
        });
        EXPECT_EQ(BodyOf(server.Url()), "feed");
    }
}

TEST_F(SourceRequestTest, ABodyCutShortFails) {
    LoopbackServer server(Answering("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nfeed"));
    const HttpOutcome outcome = Outcome(server.Url());
    ASSERT_TRUE(outcome.Failure);
    EXPECT_EQ(outcome.Failure->Kind, Kind::Network);
    EXPECT_TRUE(outcome.Failure->Text.starts_with("The page could not be fetched"))
        << outcome.Failure->Text;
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
        const HttpOutcome outcome = Outcome(server.Url());
        ASSERT_TRUE(outcome.Answer) << outcome.Failure->Text;
        EXPECT_EQ(outcome.Answer->Body, "feed");
        EXPECT_EQ(outcome.Answer->MovedTo, *c.MovedTo ? server.Url(c.MovedTo) : "");
    }
}

} // namespace
