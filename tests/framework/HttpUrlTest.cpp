/*
 * Checks ParseHttpUrl, ResolveLocation and BuildGetRequest. Together these take an absolute http
 * or https address apart, resolve a Location value against the address that answered, and write
 * the request line. A parsed HttpUrl holds the scheme, host, port and a target of path plus query.
 * Resolution and request building both start from a parsed address.
 */
#include "HttpUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseHttpUrl, TakesAbsoluteUrlsApart) {
    struct Case {
        const char* Text;
        const char* Scheme;
        const char* Host;
        int Port;
        const char* Target;
    };
    // The scheme is lowercased but the host keeps its case. The port defaults to 80 or 443, and
    // the fragment is dropped. An empty path becomes "/", brackets around IPv6 are removed, and
    // blanks and non-ASCII bytes are percent-encoded in uppercase hex.
    const Case cases[] = {
        {"http://www.example.co.jp/", "http", "www.example.co.jp", 80, "/"},
        {"http://host", "http", "host", 80, "/"},
        {"HTTP://Host:8080/a/b?x=1#frag", "http", "Host", 8080, "/a/b?x=1"},
        {"http://host?q", "http", "host", 80, "/?q"},
        {"https://host/p", "https", "host", 443, "/p"},
        {"http://[::1]:81/", "http", "::1", 81, "/"},
        {"http://host/a b\xe3\x81\x82", "http", "host", 80, "/a%20b%E3%81%82"},
    };
    for (const Case& c : cases) {
        const std::optional<HttpUrl> url = ParseHttpUrl(c.Text);
        ASSERT_TRUE(url) << c.Text;
        EXPECT_EQ(url->Scheme, c.Scheme) << c.Text;
        EXPECT_EQ(url->Host, c.Host) << c.Text;
        EXPECT_EQ(url->Port, c.Port) << c.Text;
        EXPECT_EQ(url->Target, c.Target) << c.Text;
    }
}

TEST(ParseHttpUrl, RefusesWhatIsNoUsableUrl) {
    // Refused: no scheme or authority, port 0, port above 65535, an empty or non-numeric port,
    // user info, a blank in the host, broken IPv6 brackets, and any CR or LF.
    const char* const refused[] = {
        "",
        "host/path",
        "/relative",
        "http:/host/",
        "http:///path",
        "http://host:0/",
        "http://host:65536/",
        "http://host:/",
        "http://host:8x/",
        "http://user@host/",
        "http://ho st/",
        "http://[::1/",
        "http://[::1]x/",
        "http://host/a\r\nX-Injected: 1",
        "http://host/a\rb",
    };
    for (const char* text : refused)
        EXPECT_FALSE(ParseHttpUrl(text)) << text;
}

TEST(ResolveLocation, ResolvesLocationsAgainstTheAnsweringAddress) {
    const HttpUrl base = *ParseHttpUrl("http://host:8080/dir/page.html?old");
    // Dot segments beyond the root stop at "/", as "../../../up" shows. "?new" keeps the path and
    // replaces the query. "a/b:c" stays relative because its colon comes after a slash.
    const std::pair<const char*, const char*> cases[] = {
        {"http://other/x", "http://other/x"},
        {"https://other/x", "https://other/x"},
        {"//other:81/x", "http://other:81/x"},
        {"/top", "http://host:8080/top"},
        {"next.html", "http://host:8080/dir/next.html"},
        {"sub/next?q=1", "http://host:8080/dir/sub/next?q=1"},
        {"../up", "http://host:8080/up"},
        {"../../../up", "http://host:8080/up"},
        {"./", "http://host:8080/dir/"},
        {"..", "http://host:8080/"},
        {"/a/./b/../c", "http://host:8080/a/c"},
        {"?new", "http://host:8080/dir/page.html?new"},
        {"a/b:c", "http://host:8080/dir/a/b:c"},
    };
    for (const auto& [location, expected] : cases)
        EXPECT_EQ(ResolveLocation(base, location), expected) << location;
}

// The port is written only when it differs from the scheme's default, and an IPv6 host gets its
// brackets back.
TEST(ResolveLocation, KeepsTheDefaultPortOutAndBracketsIpv6) {
    EXPECT_EQ(ResolveLocation(*ParseHttpUrl("http://host/a"), "b"), "http://host/b");
    EXPECT_EQ(ResolveLocation(*ParseHttpUrl("http://[::1]:81/a"), "b"), "http://[::1]:81/b");
}

// The request uses HTTP/1.0 with Host as its only header, and the port appears there only when it
// is not the default.
TEST(BuildGetRequest, SendsRequestLineAndHostOnly) {
    EXPECT_EQ(BuildGetRequest(*ParseHttpUrl("http://www.example.co.jp/")),
              "GET / HTTP/1.0\r\nHost: www.example.co.jp\r\n\r\n");
    EXPECT_EQ(BuildGetRequest(*ParseHttpUrl("http://127.0.0.1:8080/a?b")),
              "GET /a?b HTTP/1.0\r\nHost: 127.0.0.1:8080\r\n\r\n");
}

} // namespace
