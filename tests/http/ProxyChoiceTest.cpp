#include "ProxyChoice.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using Environment = std::map<std::string, std::string>;

std::string Chosen(const std::string& url, const Environment& variables) {
    return ProxyFor(url, [&](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    });
}

TEST(ProxyFor, TheConventionalVariables) {
    const struct {
        const char* name;
        std::string url;
        Environment variables;
        std::string proxy;
    } cases[] = {
        {"none set", "http://a.example/", {}, ""},
        {"http_proxy for http",
         "http://a.example/",
         {{"http_proxy", "http://p:3128"}},
         "http://p:3128"},
        {"never HTTP_PROXY, which a CGI request can set",
         "http://a.example/",
         {{"HTTP_PROXY", "http://evil:1"}},
         ""},
        {"https_proxy for https",
         "https://a.example/",
         {{"https_proxy", "http://s:1"}, {"http_proxy", "http://p:1"}},
         "http://s:1"},
        {"HTTPS_PROXY for https",
         "HTTPS://a.example/",
         {{"HTTPS_PROXY", "http://S:1"}},
         "http://S:1"},
        {"all_proxy after the scheme's",
         "https://a.example/",
         {{"all_proxy", "socks5://q:1"}},
         "socks5://q:1"},
        {"an empty variable is none",
         "http://a.example/",
         {{"http_proxy", ""}, {"ALL_PROXY", "http://q:1"}},
         "http://q:1"},
        {"no_proxy *", "http://a.example/", {{"http_proxy", "http://p:1"}, {"no_proxy", "*"}}, ""},
        {"no_proxy names the host",
         "http://A.Example./x",
         {{"http_proxy", "http://p:1"}, {"NO_PROXY", "b.example, a.example"}},
         ""},
        {"and the hosts under it",
         "http://www.a.example/",
         {{"http_proxy", "http://p:1"}, {"no_proxy", ".a.example"}},
         ""},
        {"but not a look-alike",
         "http://evila.example/",
         {{"http_proxy", "http://p:1"}, {"no_proxy", "a.example"}},
         "http://p:1"},
        {"an address in a network",
         "http://10.1.2.3:8080/",
         {{"http_proxy", "http://p:1"}, {"no_proxy", "localhost 10.0.0.0/8"}},
         ""},
        {"an address out of it",
         "http://11.1.2.3/",
         {{"http_proxy", "http://p:1"}, {"no_proxy", "10.0.0.0/8,127.0.0.1"}},
         "http://p:1"},
        {"an IPv6 address",
         "http://[::1]:8080/",
         {{"http_proxy", "http://p:1"}, {"no_proxy", "::1"}},
         ""},
        {"a name entry never matches an address",
         "http://127.0.0.1/",
         {{"http_proxy", "http://p:1"}, {"no_proxy", "localhost"}},
         "http://p:1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Chosen(c.url, c.variables), c.proxy) << c.name;
}

} // namespace
