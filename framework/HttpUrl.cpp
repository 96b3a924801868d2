/*
 * Parses absolute http and https URLs into an HttpUrl, resolves a Location against the HttpUrl
 * that answered, and builds a GET request from an HttpUrl. ParseHttpUrl checks the scheme, then
 * ParseAuthority fills Host and Port, then EncodeTarget builds the target. ResolveLocation joins
 * the location onto the base, with dot segments removed for paths; its result is plain text, so it
 * needs ParseHttpUrl again before use. Authority writes the Host line and the authority of
 * resolved URLs.
 */
#include "HttpUrl.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

bool IsHostByte(unsigned char byte) {
    return std::isalnum(byte) != 0 || byte == '-' || byte == '.' || byte == '_';
}

bool IsIpv6Byte(unsigned char byte) {
    return std::isxdigit(byte) != 0 || byte == ':' || byte == '.';
}

// Each byte goes through unsigned char, since std::tolower is undefined for negative char values.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The scheme of `text` when it starts with one ("x:" before any '/', '?' or '#'), else empty.
std::string_view SchemeOf(std::string_view text) {
    // "mailto:x" gives "mailto"; "a/b:c" gives nothing, because '/' comes before the colon; ":x"
    // gives nothing, because the colon is first.
    const std::size_t colon = text.find(':');
    if (colon == 0 || colon == std::string_view::npos || text.find_first_of("/?#") < colon)
        return {};
    const std::string_view scheme = text.substr(0, colon);
    const bool wellFormed = std::isalpha(static_cast<unsigned char>(scheme[0])) != 0 &&
                            std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                                return std::isalnum(c) != 0 || c == '+' || c == '-' || c == '.';
                            });
    return wellFormed ? scheme : std::string_view{};
}

int DefaultPort(std::string_view scheme) {
    return scheme == "https" ? 443 : 80;
}

std::optional<int> ParsePort(std::string_view digits) {
    // Limiting the input to five digits before std::stoi keeps it from overflowing; "65536" still
    // parses and is then rejected by the range check.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const int port = std::stoi(std::string(digits));
    return port >= 1 && port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

// Fills Host and Port from "host[:port]" or "[v6]:port"; false when malformed.
bool ParseAuthority(std::string_view authority, HttpUrl& url) {
    std::string_view host = authority;
    std::string_view rest;
    // "[::1]:8080" gives host "::1" and rest ":8080".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        host = authority.substr(1, close - 1);
        rest = authority.substr(close + 1);
        if (!std::all_of(host.begin(), host.end(), IsIpv6Byte))
            return false;
    } else {
        // Without a colon, substr(0, npos) takes the whole authority as the host and rest stays
        // empty.
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? "" : authority.substr(colon);
        if (!std::all_of(host.begin(), host.end(), IsHostByte))
            return false;
    }
    // Anything after the brackets other than ":port", as in "[::1]x", is rejected.
    if (host.empty() || (!rest.empty() && !rest.starts_with(':')))
        return false;
    const std::optional<int> port =
        rest.empty() ? DefaultPort(url.Scheme) : ParsePort(rest.substr(1));
    url.Host = std::string(host);
    // On a bad port, Port becomes 0 and false is returned.
    url.Port = port.value_or(0);
    return port.has_value();
}

std::string EncodeTarget(std::string_view target) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : target) {
        const auto byte = static_cast<unsigned char>(c);
        // Byte 0xE3 becomes "%E3" and a blank becomes "%20"; other bytes are copied unchanged.
        if (byte == ' ' || byte > 0x7E)
            encoded += {'%', Hex[byte >> 4], Hex[byte & 0x0F]};
        else
            encoded += c;
    }
    // "?q=1" becomes "/?q=1" and "" becomes "/", so every target starts with '/'.
    return encoded.empty() || encoded[0] != '/' ? "/" + encoded : encoded;
}

std::string RemoveDotSegments(std::string_view path) {
    std::vector<std::string_view> kept;
    // Starts at 1 because the path is assumed to begin with '/'; "/a/b/../c" keeps a, b, drops b
    // at "..", and ends as "/a/c".
    for (std::size_t start = 1;;) {
        const std::size_t end = path.find('/', start);
        const bool last = end == std::string_view::npos;
        const std::string_view segment = path.substr(start, last ? end : end - start);
        // A ".." at the root, with nothing kept, is simply dropped.
        if (segment == ".." && !kept.empty())
            kept.pop_back();
        if (segment != ".." && segment != ".")
            kept.push_back(segment);
        else if (last)
            kept.push_back("");
        if (last)
            break;
        start = end + 1;
    }
    std::string joined;
    for (const std::string_view segment : kept)
        joined.append("/").append(segment);
    // An empty list, from "/..", joins to nothing, so "/" is returned.
    return joined.empty() ? "/" : joined;
}

// Removes dot segments from the path of "path[?query]", leaving the query alone.
std::string NormalizeTarget(std::string_view target) {
    const std::size_t query = target.find('?');
    return RemoveDotSegments(target.substr(0, query)) +
           std::string(query == std::string_view::npos ? "" : target.substr(query));
}

std::string Authority(const HttpUrl& url) {
    // Host bytes never include ':', so a colon marks an IPv6 literal, which gets its brackets
    // back.
    const bool ipv6 = url.Host.find(':') != std::string::npos;
    std::string authority = ipv6 ? "[" + url.Host + "]" : url.Host;
    // The port is written only when it differs from the scheme's default: http on 8080 gives
    // "host:8080", https on 443 gives just "host".
    if (url.Port != DefaultPort(url.Scheme))
        authority += ":" + std::to_string(url.Port);
    return authority;
}

} // namespace

std::optional<HttpUrl> ParseHttpUrl(std::string_view text) {
    const std::string_view scheme = SchemeOf(text);
    // Rejects any byte below 0x20 or 0x7F anywhere in the text, fragment included.
    if (scheme.empty() || text.substr(scheme.size()).substr(0, 3) != "://" ||
        std::any_of(text.begin(), text.end(), [](unsigned char c) { return IsControl(c); }))
        return std::nullopt;
    HttpUrl url;
    url.Scheme = Lower(scheme);
    const std::string_view rest = text.substr(scheme.size() + 3);
    // Without '/', '?' or '#', npos is clamped to the length, so the whole rest is the authority.
    const std::size_t targetStart = std::min(rest.find_first_of("/?#"), rest.size());
    if (!ParseAuthority(rest.substr(0, targetStart), url))
        return std::nullopt;
    const std::string_view target = rest.substr(targetStart);
    url.Target = EncodeTarget(target.substr(0, target.find('#')));
    return url;
}

std::string ResolveLocation(const HttpUrl& base, std::string_view location) {
    // A location that has its own scheme is returned unchanged and not normalized.
    if (!SchemeOf(location).empty())
        return std::string(location);
    if (location.starts_with("//"))
        return base.Scheme + ":" + std::string(location);
    // The base's query is dropped before joining: with base "/dir/page?x", "?y" gives
    // "/dir/page?y" and "next" gives "/dir/next".
    const std::string basePath = base.Target.substr(0, base.Target.find('?'));
    std::string target;
    if (location.starts_with('/'))
        target = location;
    else if (location.empty() || location.starts_with('?') || location.starts_with('#'))
        target = basePath + std::string(location);
    else
        target = basePath.substr(0, basePath.rfind('/') + 1) + std::string(location);
    return base.Scheme + "://" + Authority(base) + NormalizeTarget(target);
}

std::string BuildGetRequest(const HttpUrl& url) {
    return "GET " + url.Target + " HTTP/1.0\r\nHost: " + Authority(url) + "\r\n\r\n";
}
