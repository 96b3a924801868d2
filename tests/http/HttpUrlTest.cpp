#include "HttpUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckFetchTarget, AcceptsAbsoluteHttpAndHttpsAddresses) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://www.example.co.jp/", "http://www.example.co.jp/"},
        {"http://host", "http://host/"},
        {"HTTP://Host:8080/a/b?x=1#frag", "http://Host:8080/a/b?x=1#frag"},
        {"http://host?q", "http://host/?q"},
        {"https://host/p", "https://host/p"},
        {"http://[::1]:81/", "http://[::1]:81/"},
        {"http://host/a b\xe3\x81\x82", "http://host/a%20b%e3%81%82"},
    };
    for (const auto& [text, expected] : cases) {
        const FetchTarget target = CheckFetchTarget(text);
        EXPECT_EQ(target.Url, expected) << text;
        EXPECT_EQ(target.Error, "") << text;
    }
}

TEST(CheckFetchTarget, RefusesWhatIsNoUsableAddress) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "Invalid URL"},
        {"host/path", "Invalid URL"},
        {"/relative", "Invalid URL"},
        {"http://host:0/", "Invalid URL"},
        {"http://host:65536/", "Invalid URL"},
        {"http://host:8x/", "Invalid URL"},
        {"http://user@host/", "Invalid URL"},
        {"http://ho st/", "Invalid URL"},
        {"http://[::1/", "Invalid URL"},
        {"http://[::1]x/", "Invalid URL"},
        {"http://host/a\r\nX-Injected: 1", "Invalid URL"},
        {"http://host/a\rb", "Invalid URL"},
        {std::string("http://host/a\0b", 15), "Invalid URL"},
        {"ftp://host/", "Unsupported URL scheme \"ftp\""},
        {"FILE:///etc/passwd", "Unsupported URL scheme \"file\""},
        {"data:text/html,<h1>x</h1>", "Unsupported URL scheme \"data\""},
        {"javascript:alert(1)", "Unsupported URL scheme \"javascript\""},
    };
    for (const auto& [text, error] : cases) {
        const FetchTarget target = CheckFetchTarget(text);
        EXPECT_EQ(target.Url, "") << text;
        EXPECT_EQ(target.Error, error) << text;
    }
}

TEST(CheckFetchTarget, PortSettingReplacesTheAddressesPort) {
    EXPECT_EQ(CheckFetchTarget("http://127.0.0.1/a", 8080).Url, "http://127.0.0.1:8080/a");
    EXPECT_EQ(CheckFetchTarget("https://host:1/", 443).Url, "https://host:443/");
}

TEST(ResolveLocation, ResolvesLocationsAgainstTheAnsweringAddress) {
    const char* const base = "http://host:8080/dir/page.html?old";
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
        {"/a b", "http://host:8080/a%20b"},
    };
    for (const auto& [location, expected] : cases)
        EXPECT_EQ(ResolveLocation(base, location).Url, expected) << location;
    EXPECT_EQ(ResolveLocation("http://host/a", "b").Url, "http://host/b");
    EXPECT_EQ(ResolveLocation("http://[::1]:81/a", "b").Url, "http://[::1]:81/b");
}

TEST(ResolveLocation, RefusesLocationsItMustNotFollow) {
    const std::pair<const char*, const char*> cases[] = {
        {"file:///etc/passwd", "Unsupported URL scheme \"file\""},
        {"ftp://host/x", "Unsupported URL scheme \"ftp\""},
        {"data:,x", "Unsupported URL scheme \"data\""},
        {"/a\r\nSet-Cookie: x", "Invalid URL"},
        {"http://user:secret@host/", "Invalid URL"},
    };
    for (const auto& [location, error] : cases) {
        const FetchTarget target = ResolveLocation("http://host/dir/", location);
        EXPECT_EQ(target.Url, "") << location;
        EXPECT_EQ(target.Error, error) << location;
    }
}

TEST(SplitLogin, TakesTheLoginOutOfTheAddress) {
    struct Case {
        const char* text;
        const char* address;
        std::optional<HttpLogin> login;
    };
    const Case cases[] = {
        {"https://user:pa%3Ass@host/feed", "https://host/feed", HttpLogin{"user", "pa:ss"}},
        {"http://me@host:8080/a?b", "http://host:8080/a?b", HttpLogin{"me", ""}},
        {"http://%E3%81%82:@host/", "http://host/", HttpLogin{"\xe3\x81\x82", ""}},
        // Addresses without a login stay exactly as given: they name their cache files.
        {"http://host", "http://host", std::nullopt},
        {"HTTP://Host/a b", "HTTP://Host/a b", std::nullopt},
        {"not an address", "not an address", std::nullopt},
    };
    for (const Case& c : cases) {
        const AddressAndLogin split = SplitLogin(c.text);
        EXPECT_EQ(split.Address, c.address) << c.text;
        EXPECT_EQ(split.Login, c.login) << c.text;
        EXPECT_EQ(CheckFetchTarget(split.Address).Error.empty(),
                  std::string_view(c.text) != "not an address")
            << c.text;
    }
}

TEST(WithoutPassword, KeepsTheUserAndDropsOnlyThePassword) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://user:pa%3Ass@host/feed", "https://user@host/feed"},
        {"https://:secret@host/feed", "https://host/feed"},
        {"http://me@host:8080/a?b", "http://me@host:8080/a?b"},
        {"HTTP://Host/a b", "HTTP://Host/a b"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(WithoutPassword(text), shown) << text;
}

TEST(SameOrigin, OnlyTheSameSchemeHostAndPortShareALogin) {
    EXPECT_TRUE(SameOrigin("https://host/feed", "https://HOST:443/other"));
    EXPECT_TRUE(SameOrigin("http://host:8080/a", "http://host:8080/b"));
    EXPECT_FALSE(SameOrigin("https://host/feed", "http://host/feed"));
    EXPECT_FALSE(SameOrigin("https://host/feed", "https://elsewhere/feed"));
    EXPECT_FALSE(SameOrigin("http://host/", "http://host:8080/"));
    EXPECT_FALSE(SameOrigin("http://host/", ""));
    EXPECT_EQ(HostOf("https://news.example.jp:8443/rss"), "news.example.jp");
    EXPECT_EQ(HostOf("http://[::1]/"), "[::1]");
    EXPECT_EQ(HostOf("no address"), "");
    EXPECT_EQ(ServerOf("https://News.Example.jp/rss"), "news.example.jp:443");
    EXPECT_EQ(ServerOf("http://news.example.jp:8080/rss"), "news.example.jp:8080");
    EXPECT_EQ(ServerOf("http://[::1]/"), "[::1]:80");
    EXPECT_EQ(ServerOf("no address"), "");
}

} // namespace
