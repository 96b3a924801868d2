/*
 * Turns cache-related header values into times. Cache-Control with Age, or else Expires with Date,
 * gives a lifetime that FreshUntil clamps to MaxFreshness. Retry-After gives a wake time clamped
 * to MaxWait, and a doubling back-off covers refusals that name no time. Every value is trimmed of
 * spaces and tabs before it is read.
 */
#include "CacheRules.h"

#include "ByteRules.h"
#include "HttpDate.h"

#include <algorithm>
#include <charconv>

namespace {

using std::chrono::seconds;

// Header values are read without the blanks around them.
std::string_view TrimBlanks(std::string_view text) {
    return Trim(text, " \t");
}

// Above every cap of ours; a larger delta-seconds value is taken as this, as RFC 9111 allows.
constexpr seconds LargestDelta = std::max(MaxFreshness, MaxWait);

// Accepts only digits, optionally inside one pair of double quotes; a sign, a blank or an empty
// value gives nullopt. A value that overflows long long or exceeds LargestDelta (86400 seconds)
// comes back as 86400.
std::optional<seconds> DeltaSeconds(std::string_view digits) {
    if (digits.size() >= 2 && digits.front() == '"' && digits.back() == '"')
        digits = digits.substr(1, digits.size() - 2);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || value > LargestDelta.count())
        return LargestDelta;
    return seconds(value);
}

struct CacheControl {
    bool AskEveryTime = false;
    std::optional<seconds> MaxAge;
};

// Splits on commas and matches directive names regardless of case. no-cache or no-store anywhere
// sets AskEveryTime, a later max-age overrides an earlier one, and a max-age without "=" is
// ignored. E.g. "public, max-age=60" gives MaxAge 60.
CacheControl ReadCacheControl(std::string_view field) {
    CacheControl control;
    while (!field.empty()) {
        const std::size_t comma = std::min(field.find(','), field.size());
        const std::string_view directive = TrimBlanks(field.substr(0, comma));
        // On the last directive, comma equals the field's size, and the min keeps the removal
        // within bounds.
        field.remove_prefix(std::min(comma + 1, field.size()));
        const std::size_t equals = std::min(directive.find('='), directive.size());
        const std::string_view name = TrimBlanks(directive.substr(0, equals));
        if (EqualIgnoringAsciiCase(name, "no-cache") || EqualIgnoringAsciiCase(name, "no-store"))
            control.AskEveryTime = true;
        else if (EqualIgnoringAsciiCase(name, "max-age") && equals < directive.size())
            // An unreadable max-age is stale, as RFC 9111 says.
            control.MaxAge =
                DeltaSeconds(TrimBlanks(directive.substr(equals + 1))).value_or(seconds(0));
    }
    return control;
}

// AskEveryTime wins over max-age, which wins over Expires. The result may be negative: max-age=60
// with Age 100 gives -40 seconds, which FreshUntil clamps to zero.
seconds Lifetime(const FreshnessFields& fields, TimePoint now) {
    const CacheControl control = ReadCacheControl(fields.CacheControl);
    if (control.AskEveryTime)
        return seconds(0);
    if (control.MaxAge)
        return *control.MaxAge - DeltaSeconds(TrimBlanks(fields.Age)).value_or(seconds(0));
    const std::optional<TimePoint> expires = ParseHttpDate(TrimBlanks(fields.Expires));
    if (!expires)
        return seconds(0);
    // Measured against the server's own Date when it can be read: Expires 10:00:30 with Date
    // 10:00:00 gives 30 seconds, whatever our clock says.
    return *expires - ParseHttpDate(TrimBlanks(fields.Date)).value_or(now);
}

// Tab is let through; every other byte below 0x20, and 0x7F, counts.
bool HoldsControlByte(std::string_view value) {
    return std::any_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

} // namespace

TimePoint FreshUntil(const FreshnessFields& fields, TimePoint now) {
    return now + std::clamp(Lifetime(fields, now), seconds(0), MaxFreshness);
}

std::optional<TimePoint> RetryAfter(std::string_view value, TimePoint now) {
    value = TrimBlanks(value);
    std::optional<TimePoint> until;
    // Digits are tried first, and anything else is read as an HTTP date.
    if (const std::optional<seconds> delay = DeltaSeconds(value))
        until = now + *delay;
    else
        until = ParseHttpDate(value);
    if (!until)
        return std::nullopt;
    // A past date becomes now, and a date two days ahead becomes now plus 24 hours.
    return std::clamp(*until, now, now + MaxWait);
}

bool AsksToWait(int status) {
    return status == 429 || status == 503;
}

seconds NextBackOff(seconds current) {
    // Anything under two minutes, zero included, starts at 120 seconds, then 240, 480 and so on;
    // doubling 3600 gives 7200, which is capped back to 3600.
    return current < FirstBackOff ? FirstBackOff : std::min(current * 2, MaxBackOff);
}

std::vector<std::string> ConditionalHeaderLines(const AnswerValidators& validators) {
    std::vector<std::string> lines;
    // Each validator goes out byte for byte as stored, quotes included; an empty one adds no line.
    if (!validators.ETag.empty() && !HoldsControlByte(validators.ETag))
        lines.push_back("If-None-Match: " + validators.ETag);
    if (!validators.LastModified.empty() && !HoldsControlByte(validators.LastModified))
        lines.push_back("If-Modified-Since: " + validators.LastModified);
    return lines;
}
