#pragma once

// The refresh of several sources at once: each runs in a thread of its own, with an HTTP component
// of its own, under every rule of a single source, while the GUI thread waits in one nested event
// loop and stays live.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SourceFetch;
class SourceRefresh;
class TNMHTTP;

// Makes the fetch of one source's refresh, on that source's thread.
using FetchMaker = std::function<std::unique_ptr<SourceFetch>()>;

// Refreshes every source at once, each with a component set as `settings` is (its TimeOut bounds
// every source alike), and returns once all are done: for each source in the user's order, why it
// failed, or nothing when it did not. A source still running at the bound fails by its own
// time-out. Raises EAbort when the program ends meanwhile, once every source has stopped.
std::vector<std::string> RefreshAtOnce(const std::vector<std::unique_ptr<SourceRefresh>>& sources,
                                       const TNMHTTP& settings);

// The same with the fetches `makeFetch` makes, the wait bounded by `bound`. Whatever a source's
// refresh raises, std::bad_alloc and the like included, is that source's failure.
std::vector<std::string> RefreshAtOnce(const std::vector<std::unique_ptr<SourceRefresh>>& sources,
                                       std::chrono::milliseconds bound,
                                       const FetchMaker& makeFetch);
