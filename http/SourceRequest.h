#pragma once

// How the engine asks a source the user set, where that differs from the compiled-in page's plain
// HTTP/1.0 GET (HttpRequest::AsSource): HTTP/1.1 with the program's User-Agent, every compression
// libcurl decodes (the body cap applies to the decoded body), the conditional header lines of the
// last answer, and a login: the one the source's address gave, or else the one ~/.netrc (or $NETRC)
// holds for the host the user set only (a redirect elsewhere is given no netrc login).

#include <string>

// "Marquel/<version>" and a short comment saying what asks.
std::string SourceUserAgent();
