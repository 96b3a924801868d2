#pragma once

// How each source the user set fared at its last refresh, what the user calls it, and what the log
// says when that changes. No Qt: the log line and the names are tested by tables.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SourceHealth {
    enum class State {
        Unknown,   // not refreshed yet
        Answering, // its last answer gave rows, or it had no need to be asked
        Waiting,   // the server asked not to be asked for a while
        Failing,   // its last refresh failed
    };
    State What = State::Unknown;
    std::string Why; // for Waiting and Failing, the reason without the source's name; UTF-8
    bool operator==(const SourceHealth&) const = default;
};

// What the user calls each of `addresses` (set by the user, without logins): its host, or the
// whole address where another source has the same host.
std::vector<std::string> SourceNames(const std::vector<std::string>& addresses);

// "name: why" for Waiting and Failing; the name alone otherwise. UTF-8, as the reason is.
std::string NamedReason(std::string_view name, const SourceHealth& health);

// The log line for the source `name` going from `before` to `now`: a failure, a wait or a
// recovery ("news.example.jp: failing: 404 Not Found"); none when nothing changed, and none for
// a first refresh that went well.
std::optional<std::string> HealthChangeLine(std::string_view name, const SourceHealth& before,
                                            const SourceHealth& now);
