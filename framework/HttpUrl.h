#pragma once

// Addresses as the HTTP component uses them: an absolute URL taken apart, a Location resolved
// against the address that answered, and the request sent for an address. Pure byte-string logic.

#include <optional>
#include <string>
#include <string_view>

struct HttpUrl {
    std::string Scheme; // lower case
    std::string Host;   // an IPv6 literal without its brackets
    int Port = 0;       // as written, else the scheme's default (80 for http, 443 for https)
    std::string Target; // path and query as sent in the request line, "/" at least
};

// Takes apart "scheme://host[:port][/path][?query][#fragment]"; the fragment is dropped, and
// blanks and bytes above 0x7E in the target are percent-encoded. nullopt for anything else: no
// scheme, an empty or malformed host, user information, a port outside 1 to 65535, or a control
// byte anywhere (a Location must never smuggle a header line into the request).
std::optional<HttpUrl> ParseHttpUrl(std::string_view text);

// The absolute URL that `location`, received in an answer from `base`, names: a location with a
// scheme as it is, "//host/..." with the base's scheme, "/path" and "?query" on the base's host,
// and a relative path against the base's directory, with "." and ".." segments removed.
std::string ResolveLocation(const HttpUrl& base, std::string_view location);

// The request bytes: "GET <target> HTTP/1.0", a Host line that names the port only when it is
// not 80, and the blank line that ends the request. No User-Agent line.
std::string BuildGetRequest(const HttpUrl& url);
