#pragma once

// How long one source's refresh may take, its page and the feed the page names with their
// redirects included: 30 s in the shipped program. Like the refresh interval, it lives in a
// translation unit of its own, so that the tests' short-tick build links a short one in its place.

#include <chrono>

std::chrono::milliseconds SourceTimeOut();
