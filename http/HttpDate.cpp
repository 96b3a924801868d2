#include "HttpDate.h"

#include <curl/curl.h>
#include <string>

std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    const time_t moment = curl_getdate(std::string(text).c_str(), nullptr);
    if (moment == -1)
        return std::nullopt;
    return std::chrono::sys_seconds(std::chrono::seconds(moment));
}
