#pragma once

// What the refresh's tests compare: the Gets a refresh asked, and how a source fared, as text.

#include "HttpGet.h"
#include "SourceHealth.h"

#include <string>
#include <vector>

// "<url>" and its conditional lines, one string for each request.
std::vector<std::string> AskedLines(const std::vector<HttpRequest>& asked);

// "ok", "waiting: <why>", "failing: <why>" or "unknown".
std::string Fared(const SourceHealth& health);
