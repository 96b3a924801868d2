#pragma once

// How the component asks a source the user set, where that differs from the compiled-in page's
// plain HTTP/1.0 GET: HTTP/1.1 with the program's User-Agent, every compression libcurl decodes
// (the body cap applies to the decoded body), the conditional header lines of the last answer,
// and a login: the one the source's address gave, or else the one ~/.netrc (or $NETRC) holds for
// the host the user set only (a redirect elsewhere is given no netrc login).

#include "HttpUrl.h"

#include <optional>
#include <string>
#include <vector>

struct SourceRequest {
    // "If-None-Match: ..." and "If-Modified-Since: ..." lines; with any, a 304 is an answer
    // ("unchanged") rather than an unsupported status.
    std::vector<std::string> ConditionalLines = {};
    // Sent only to addresses of the same origin as `LoginFor`: a redirect to another host, or
    // from https to http, does not take it along. One without a password is netrc's to give.
    std::optional<HttpLogin> Login = {};
    std::string LoginFor = {};
};

// "Marquel/<version>" and a short comment saying what asks.
std::string SourceUserAgent();
