#pragma once

// Which addresses the HTTP component fetches, taken apart and resolved by libcurl's URL API: only
// absolute http and https addresses, for the first address and for every redirect. No Qt.

#include <optional>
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

// The login an address gives in its user information, percent-decoded.
struct HttpLogin {
    std::string User;
    std::string Password; // empty: none given (~/.netrc may hold it)
    bool operator==(const HttpLogin&) const = default;
};

// An address the user set, without its user information, which is what is fetched, cached,
// logged and shown, so the password goes nowhere but into the request.
struct AddressAndLogin {
    std::string Address; // `text` unchanged when it holds no user information
    std::optional<HttpLogin> Login;
};
AddressAndLogin SplitLogin(std::string_view text);

// `text` without the password of its user information, the user name kept (~/.netrc then gives
// the password), for what is written or shown outside the program; `text` unchanged when it holds
// none.
std::string WithoutPassword(std::string_view text);

// The host of an absolute address, as the user knows the source; empty when it has none.
std::string HostOf(std::string_view url);

// The server an absolute address is asked from, as "host:port" with the host in lower case and the
// scheme's port when none is written; empty when it has none. Connections are counted by it.
std::string ServerOf(std::string_view url);

// True when both are absolute addresses of one scheme, host and port: a login given for one
// may go to the other.
bool SameOrigin(std::string_view one, std::string_view other);
