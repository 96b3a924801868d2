#pragma once

// Which addresses the HTTP component fetches, taken apart and resolved by libcurl's URL API: only
// absolute http and https addresses, for the first address and for every redirect. No Qt.

#include <string>
#include <string_view>

// An address to fetch, as libcurl writes it, or why there is none (the Url is empty then).
struct FetchTarget {
    std::string Url;
    std::string Error; // "Invalid URL" or "Unsupported URL scheme \"ftp\""
};

// `text` as an absolute http or https address. Blanks and bytes above 0x7E are percent-encoded;
// control bytes anywhere, user information, port 0 and other schemes are refused. A `port` other
// than 0 replaces the address's own.
FetchTarget CheckFetchTarget(std::string_view text, int port = 0);

// The address that `location`, received in an answer from `base`, names: absolute as it is,
// relative resolved against `base`; then checked as CheckFetchTarget does.
FetchTarget ResolveLocation(std::string_view base, std::string_view location);

// The host of an absolute address, in lower case as libcurl reads it; empty when `url` is none.
std::string UrlHost(std::string_view url);
