#pragma once

// Dates as HTTP heads and RSS write them (RFC 822 and its HTTP forms), read by libcurl's date
// parser: it takes zone names ("GMT", "EST", "JST"), numeric zones, two-digit years and a missing
// or wrong day name, all of which servers and feeds send. No Qt.

#include <chrono>
#include <optional>
#include <string_view>

// The moment text names; nothing for empty text or text that is no such date. Never raises.
std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view text);

// An item may be dated this far ahead of the reader's clock (a clock a little slow, a zone written
// wrong), and no further: a date further ahead would keep its item on top of the rows.
inline constexpr std::chrono::hours MaxItemTimeAhead{24};

// True for a moment in the years 1970 to 9999, the only ones an item's date can name.
bool IsWithinItemYears(std::chrono::sys_seconds time);
// `time` when it lies within the item years and at most MaxItemTimeAhead after `now`; nothing
// otherwise, so the item counts as undated.
std::optional<std::chrono::sys_seconds>
BoundedItemTime(std::optional<std::chrono::sys_seconds> time, std::chrono::sys_seconds now);
