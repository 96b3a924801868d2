#pragma once

// How the component asks a source the user set, where that differs from the compiled-in page's
// plain HTTP/1.0 GET: HTTP/1.1 with the program's User-Agent, every compression libcurl decodes
// (the body cap applies to the decoded body), and the conditional header lines of the last answer.

#include <string>
#include <vector>

struct SourceRequest {
    // "If-None-Match: ..." and "If-Modified-Since: ..." lines; with any, a 304 is an answer
    // ("unchanged") rather than an unsupported status.
    std::vector<std::string> ConditionalLines;
};

// "Marquel/<version>" and a short comment saying what asks.
std::string SourceUserAgent();
