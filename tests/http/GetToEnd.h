#pragma once

// Gets on an engine run to their end on the event loop, for the tests of the engine and of what it
// asks.

#include "HttpGet.h"

#include <chrono>
#include <string>
#include <vector>

// A source's request for `url`, with `allowed` until its deadline.
HttpRequest RequestOf(const std::string& url,
                      std::chrono::milliseconds allowed = std::chrono::seconds(2));

// Runs the event loop until every one of `gets` has finished, or for `bound` at most.
void RunUntilFinished(const std::vector<HttpGet*>& gets,
                      std::chrono::milliseconds bound = std::chrono::seconds(5));

void RunFor(std::chrono::milliseconds span);

// Starts one Get and runs it to its end: its outcome. Fails the test when it finished before Get
// returned or never finished.
HttpOutcome OutcomeOf(HttpGets& gets, HttpRequest request);
