#include "HttpRedirect.h"

#include "TransferFailure.h"

#include <gtest/gtest.h>

namespace {

using Kind = NextStep::Kind;

TEST(DecideAfterAnswer, EndsFollowsOrFailsByStatusLocationAndCount) {
    struct Case {
        const char* Name;
        int Status;
        const char* Location;
        int Redirects;
        Kind What;
        const char* Text;
    };
    const char* const url = "http://host/dir/page";
    const Case cases[] = {
        {"success", 200, "/elsewhere", 0, Kind::Done, ""},
        {"failure returns normally", 404, "", 0, Kind::Done, ""},
        {"no status", 0, "", 0, Kind::Done, ""},
        {"relative redirect", 301, "next", 0, Kind::Follow, "http://host/dir/next"},
        {"redirect to https", 308, "https://host/", 19, Kind::Follow, "https://host/"},
        {"one redirect too many", 302, "/again", 20, Kind::Fail,
         "Too many redirects (more than 20)"},
        {"redirect without Location", 303, "", 0, Kind::Fail, "HTTP status 303 without a Location"},
        {"redirect to a file", 302, "file:///etc/passwd", 0, Kind::Fail,
         "Redirect to an address that cannot be fetched: Unsupported URL scheme \"file\""},
        {"not modified", 304, "/x", 0, Kind::Fail, "Unsupported HTTP status 304"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const NextStep next = DecideAfterAnswer(c.Status, c.Location, url, c.Redirects, 20);
        EXPECT_EQ(next.What, c.What);
        EXPECT_EQ(next.Text, c.Text);
    }
}

TEST(TransferFailureMessage, SaysWhatWentWrongInWordsAUserCanUse) {
    struct Case {
        CURLcode Code;
        long OsErrno;
        const char* Detail;
        const char* Message;
    };
    const Case cases[] = {
        {CURLE_COULDNT_CONNECT, 111, "", "Connection Failed"},
        {CURLE_COULDNT_CONNECT, 113, "", "113: No route to host"},
        {CURLE_RECV_ERROR, 104, "Recv failure", "104: Connection reset by peer"},
        {CURLE_GOT_NOTHING, 0, "", "The server's answer is not HTTP (no valid status line)"},
        {CURLE_UNSUPPORTED_PROTOCOL, 0, "Received HTTP/0.9 when not allowed",
         "The server's answer is not HTTP (no valid status line)"},
        {CURLE_PEER_FAILED_VERIFICATION, 0, "SSL certificate problem: certificate has expired",
         "The server's certificate is not trusted: SSL certificate problem: certificate has "
         "expired"},
        {CURLE_SSL_CONNECT_ERROR, 0, "",
         "The secure connection to the server failed: SSL connect error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransferFailureMessage(c.Code, c.OsErrno, c.Detail), c.Message) << c.Code;
}

} // namespace
