/*
 * Names sources for messages and words each change in a source's health. A source is named by its
 * host, unless another source shares that host or it has none. In that case its full address is
 * used.
 */
#include "SourceHealth.h"

#include "HttpUrl.h"

#include <algorithm>

std::vector<std::string> SourceNames(const std::vector<std::string>& addresses) {
    std::vector<std::string> hosts;
    for (const std::string& address : addresses)
        hosts.push_back(HostOf(address));
    std::vector<std::string> names;
    for (std::size_t n = 0; n < addresses.size(); ++n) {
        // For example, two addresses on one host are both shown in full, while an address alone on
        // its host shows only the host.
        const bool shared = hosts[n].empty() || std::ranges::count(hosts, hosts[n]) > 1;
        names.push_back(shared ? addresses[n] : hosts[n]);
    }
    return names;
}

std::string NamedReason(std::string_view name, const SourceHealth& health) {
    if (health.Why.empty())
        return std::string(name);
    return std::string(name) + ": " + health.Why;
}

std::optional<std::string> HealthChangeLine(std::string_view name, const SourceHealth& before,
                                            const SourceHealth& now) {
    using State = SourceHealth::State;
    // No line is given when nothing changed, or when a source answers for the first time, so only
    // failures and recoveries are reported.
    if (now == before || (now.What == State::Answering && before.What == State::Unknown))
        return std::nullopt;
    switch (now.What) {
    case State::Failing:
        return std::string(name) + ": failing: " + now.Why;
    case State::Waiting:
        return std::string(name) + ": backing off: " + now.Why;
    case State::Answering:
        return std::string(name) + ": answering again";
    // A change into Unknown gives no line.
    case State::Unknown:
        break;
    }
    return std::nullopt;
}
