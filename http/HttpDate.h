#pragma once

// Dates as HTTP heads and RSS write them (RFC 822 and its HTTP forms), read by libcurl's date
// parser: it takes zone names ("GMT", "EST", "JST"), numeric zones, two-digit years and a missing
// or wrong day name, all of which servers and feeds send. No Qt.

#include <chrono>
#include <optional>
#include <string_view>

// The moment text names; nothing for empty text or text that is no such date. Never raises.
std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view text);
