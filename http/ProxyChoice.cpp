#include "ProxyChoice.h"

#include "AddressReach.h"
#include "ByteRules.h"
#include "HttpUrl.h"

#include <cstdlib>
#include <vector>

namespace {

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = AsciiLower(c);
    return lowered;
}

// The first of the variables that is set and not empty.
std::optional<std::string> FirstSet(const EnvironmentLookup& environment,
                                    std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (std::optional<std::string> value = environment(name); value && !value->empty())
            return value;
    return std::nullopt;
}

std::vector<std::string> Entries(std::string_view list) {
    std::vector<std::string> entries;
    std::string entry;
    for (const char c : std::string(list) + ",") {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!entry.empty())
                entries.push_back(Lowered(entry));
            entry.clear();
        } else {
            entry += c;
        }
    }
    return entries;
}

bool NameMatches(std::string_view host, std::string_view entry) {
    if (entry.starts_with('.'))
        entry.remove_prefix(1);
    if (entry.ends_with('.'))
        entry.remove_suffix(1);
    return !entry.empty() &&
           (host == entry || (host.size() > entry.size() && host.ends_with(entry) &&
                              host[host.size() - entry.size() - 1] == '.'));
}

bool Bypasses(std::string host, std::string_view noProxy) {
    if (host.starts_with('[') && host.ends_with(']'))
        host = host.substr(1, host.size() - 2);
    else if (host.ends_with('.'))
        host.pop_back();
    const bool literal = IsIpAddress(host);
    for (const std::string& entry : Entries(noProxy)) {
        if (entry == "*")
            return true;
        if (literal ? IsWithinNetwork(host, entry) : NameMatches(host, entry))
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::string ProxyFor(std::string_view url, const EnvironmentLookup& environment) {
    const bool https = Lowered(url.substr(0, 6)) == "https:";
    const std::optional<std::string> proxy =
        https ? FirstSet(environment, {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
              : FirstSet(environment, {"http_proxy", "all_proxy", "ALL_PROXY"});
    if (!proxy)
        return {};
    const std::optional<std::string> noProxy = FirstSet(environment, {"no_proxy", "NO_PROXY"});
    if (noProxy && Bypasses(UrlHost(url), *noProxy))
        return {};
    return *proxy;
}
