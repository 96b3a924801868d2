/*
 * Parses dates through curl_getdate and bounds item times to the years 1970 to 9999 and to one day
 * past now.
 */
#include "HttpDate.h"

#include <curl/curl.h>
#include <string>

std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    // The copy gives curl_getdate a terminated string; a real -1 (one second before 1970) also
    // reads as failure, which IsWithinItemYears would refuse anyway.
    const time_t moment = curl_getdate(std::string(text).c_str(), nullptr);
    if (moment == -1)
        return std::nullopt;
    return std::chrono::sys_seconds(std::chrono::seconds(moment));
}

bool IsWithinItemYears(std::chrono::sys_seconds time) {
    using namespace std::chrono;
    constexpr sys_days First = sys_days{1970y / January / 1};
    constexpr sys_days AfterLast = sys_days{10000y / January / 1};
    return time >= First && time < AfterLast;
}

std::optional<std::chrono::sys_seconds>
BoundedItemTime(std::optional<std::chrono::sys_seconds> time, std::chrono::sys_seconds now) {
    if (!time || !IsWithinItemYears(*time) || *time > now + MaxItemTimeAhead)
        return std::nullopt;
    return time;
}
