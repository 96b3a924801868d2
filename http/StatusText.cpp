#include "StatusText.h"

#include "TextOf.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The failure statuses of RFC 9110 and the ones servers and proxies commonly add.
constexpr std::array<std::pair<int, std::string_view>, 33> Phrases{{
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {421, "Misdirected Request"},
    {422, "Unprocessable Content"},
    {425, "Too Early"},
    {426, "Upgrade Required"},
    {428, "Precondition Required"},
    {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"},
    {451, "Unavailable For Legal Reasons"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
    {511, "Network Authentication Required"},
}};

bool WantsLogin(int status) {
    return status == 401 || status == 403;
}

} // namespace

std::string_view StatusPhrase(int status) {
    const auto* found =
        std::ranges::find(Phrases, status, &std::pair<int, std::string_view>::first);
    return found == Phrases.end() ? std::string_view() : found->second;
}

std::string FailureStatusText(int status) {
    std::string text = std::to_string(status);
    if (const std::string_view phrase = StatusPhrase(status); !phrase.empty())
        text += " " + std::string(phrase);
    if (WantsLogin(status))
        text += TextOf("Failure", " (the server wants a login: put it in ~/.netrc, readable by you "
                                  "alone, or in the address as https://user:password@host/...)");
    return text;
}
