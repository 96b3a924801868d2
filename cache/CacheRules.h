#pragma once

// When a source the user set may be asked again, from what its answers said: freshness from
// Cache-Control and Expires, waits from Retry-After, and our own back-off. Pure rules over header
// values and times, no Qt and no network. Times are whole seconds of the system clock.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using Clock = std::chrono::system_clock;
using TimePoint = std::chrono::sys_seconds;

// No server can make us sit on an answer, or wait, for longer than this: a wrong header must not
// freeze the ticker for a week.
inline constexpr std::chrono::seconds MaxFreshness = std::chrono::hours(24);
inline constexpr std::chrono::seconds MaxWait = std::chrono::hours(24);
// Our own back-off when a server asks us to wait without saying how long: from this, doubling
// per further refusal, up to MaxBackOff.
inline constexpr std::chrono::seconds FirstBackOff = std::chrono::minutes(2);
inline constexpr std::chrono::seconds MaxBackOff = std::chrono::hours(1);

// The header fields of an answer that decide its freshness; empty when absent.
struct FreshnessFields {
    std::string_view CacheControl = {};
    std::string_view Expires = {};
    std::string_view Date = {};
    std::string_view Age = {};
};

// The end of the freshness of an answer received at `now`: Cache-Control max-age (less Age)
// wins over Expires less Date (Date missing or unreadable: `now`). no-cache, no-store,
// max-age=0, an Expires that cannot be read, and no field at all give `now`: ask at every tick.
// Never after now + MaxFreshness.
TimePoint FreshUntil(const FreshnessFields& fields, TimePoint now);

// Retry-After as delay seconds or an HTTP date, never before `now` nor after now + MaxWait;
// nullopt when the value is missing or unreadable.
std::optional<TimePoint> RetryAfter(std::string_view value, TimePoint now);

// 429 (too many requests) and 503 (service unavailable): the server asks us to wait.
bool AsksToWait(int status);

// The back-off after one more refusal without Retry-After, `current` being the last one (zero
// when there was none).
std::chrono::seconds NextBackOff(std::chrono::seconds current);

// The last good answer's validators, stored byte for byte (quotes and all).
struct AnswerValidators {
    std::string ETag;
    std::string LastModified;
    bool operator==(const AnswerValidators&) const = default;
};

// "If-None-Match: ..." and "If-Modified-Since: ..." for the validators there are. A value holding
// a control byte (it could end the header line and start another) is left out.
std::vector<std::string> ConditionalHeaderLines(const AnswerValidators& validators);
