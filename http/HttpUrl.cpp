#include "HttpUrl.h"

#include "ByteRules.h"

#include <curl/curl.h>
#include <memory>

namespace {

constexpr unsigned ParseFlags = CURLU_URLENCODE | CURLU_NON_SUPPORT_SCHEME;

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct CurlString {
    ~CurlString() { curl_free(Text); }
    char* Text = nullptr;
};

bool HasPart(CURLU* url, CURLUPart part) {
    CurlString value;
    return curl_url_get(url, part, &value.Text, 0) == CURLUE_OK;
}

std::string Part(CURLU* url, CURLUPart part, unsigned flags = 0) {
    CurlString value;
    curl_url_get(url, part, &value.Text, flags);
    return value.Text ? value.Text : "";
}

// The scheme as written before the first ':', lowered; empty when `text` has none.
std::string WrittenScheme(std::string_view text) {
    const std::size_t colon = text.find(':');
    const std::string_view letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.";
    if (colon == std::string_view::npos || colon == 0 ||
        text.substr(0, colon).find_first_not_of(letters) != std::string_view::npos)
        return {};
    std::string scheme(text.substr(0, colon));
    for (char& c : scheme)
        c = AsciiLower(c);
    return scheme;
}

// libcurl takes zero-terminated texts: a NUL would cut the address short unseen.
bool HoldsNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

FetchTarget Refusal(std::string_view text) {
    const std::string scheme = WrittenScheme(text);
    if (scheme.empty() || scheme == "http" || scheme == "https")
        return {{}, "Invalid URL"};
    return {{}, "Unsupported URL scheme \"" + scheme + "\""};
}

FetchTarget Checked(CURLU* url, std::string_view text, int port) {
    if (port != 0 && curl_url_set(url, CURLUPART_PORT, std::to_string(port).c_str(), 0))
        return {{}, "Invalid URL"};
    const std::string scheme = Part(url, CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https")
        return Refusal(text);
    if (HasPart(url, CURLUPART_USER) || Part(url, CURLUPART_PORT) == "0")
        return {{}, "Invalid URL"};
    return {Part(url, CURLUPART_URL), {}};
}

// `text` taken apart by libcurl; null when it is no address.
UrlHandle Parsed(std::string_view text) {
    UrlHandle url(curl_url());
    if (HoldsNul(text) ||
        curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), ParseFlags))
        return nullptr;
    return url;
}

} // namespace

FetchTarget CheckFetchTarget(std::string_view text, int port) {
    const UrlHandle url(curl_url());
    if (HoldsNul(text) ||
        curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), ParseFlags))
        return Refusal(text);
    return Checked(url.get(), text, port);
}

FetchTarget ResolveLocation(std::string_view base, std::string_view location) {
    const UrlHandle url(curl_url());
    if (HoldsNul(location) ||
        curl_url_set(url.get(), CURLUPART_URL, std::string(base).c_str(), ParseFlags) ||
        curl_url_set(url.get(), CURLUPART_URL, std::string(location).c_str(), ParseFlags))
        return Refusal(location);
    return Checked(url.get(), location, 0);
}

std::string UrlHost(std::string_view url) {
    const UrlHandle parsed(curl_url());
    if (HoldsNul(url) ||
        curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), ParseFlags))
        return {};
    std::string host = Part(parsed.get(), CURLUPART_HOST);
    for (char& c : host)
        c = AsciiLower(c);
    return host;
}

AddressAndLogin SplitLogin(std::string_view text) {
    const UrlHandle url = Parsed(text);
    if (!url || !HasPart(url.get(), CURLUPART_USER))
        return {std::string(text), std::nullopt};
    HttpLogin login{Part(url.get(), CURLUPART_USER, CURLU_URLDECODE),
                    Part(url.get(), CURLUPART_PASSWORD, CURLU_URLDECODE)};
    curl_url_set(url.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0);
    return {Part(url.get(), CURLUPART_URL), std::move(login)};
}

std::string WithoutPassword(std::string_view text) {
    const UrlHandle url = Parsed(text);
    if (!url || !HasPart(url.get(), CURLUPART_PASSWORD))
        return std::string(text);
    curl_url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0);
    if (Part(url.get(), CURLUPART_USER).empty())
        curl_url_set(url.get(), CURLUPART_USER, nullptr, 0);
    return Part(url.get(), CURLUPART_URL);
}

std::string HostOf(std::string_view url) {
    const UrlHandle parsed = Parsed(url);
    return parsed ? Part(parsed.get(), CURLUPART_HOST) : std::string();
}

std::string ServerOf(std::string_view url) {
    const UrlHandle parsed = Parsed(url);
    if (!parsed)
        return {};
    std::string host = Part(parsed.get(), CURLUPART_HOST);
    for (char& c : host)
        c = AsciiLower(c);
    return host + ':' + Part(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
}

bool SameOrigin(std::string_view one, std::string_view other) {
    const UrlHandle first = Parsed(one);
    const UrlHandle second = Parsed(other);
    if (!first || !second)
        return false;
    for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT})
        if (!EqualIgnoringAsciiCase(Part(first.get(), part, CURLU_DEFAULT_PORT),
                                    Part(second.get(), part, CURLU_DEFAULT_PORT)))
            return false;
    return true;
}
