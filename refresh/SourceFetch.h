#pragma once

// How the refresh of a source fetches: one Get at a time, every Get of one refresh (a page and the
// feed it names) under one bound. The HTTP component is the program's fetch; tests answer from a
// table, so the refresh's flow runs without a network or a window.

#include "HttpUrl.h"
#include "HttpWait.h"
#include "Turns.h"

#include <memory>
#include <string>
#include <vector>

class TNMHTTP;

struct FetchAnswer {
    int StatusCode = 0;
    std::string Header;  // the status line and header lines
    std::string Body;    // as received; empty for a 304
    std::string MovedTo; // where permanent redirects first led; empty when none answered first
    bool StartedOnPublicHost = false; // the first connection went to a public address
    // The place a body of over a megabyte took (AnswerPlaces): kept with the body until it is read.
    std::shared_ptr<void> Place = {};
};

class SourceFetch {
public:
    virtual ~SourceFetch() = default;
    // The answer to a GET of `url` with the conditional header lines; publicOnly keeps every
    // connection to public addresses. Raises when there is no answer (ESockError, EAbort).
    virtual FetchAnswer Get(const std::string& url,
                            const std::vector<std::string>& conditionalLines, bool publicOnly) = 0;
};

// The component's Gets as a source's, under one deadline of its TimeOut that starts when this is
// made: make one for each refresh. The login, if any, goes to addresses of the origin of
// `loginFor` only; without one, ~/.netrc may give one.
class ComponentFetch final : public SourceFetch {
public:
    explicit ComponentFetch(TNMHTTP& http, std::optional<HttpLogin> login = std::nullopt,
                            std::string loginFor = {});
    FetchAnswer Get(const std::string& url, const std::vector<std::string>& conditionalLines,
                    bool publicOnly) override;

private:
    TNMHTTP& Http;
    HttpDeadline Deadline;
    std::optional<HttpLogin> Login;
    std::string LoginFor;
};
