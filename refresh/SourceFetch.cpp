#include "SourceFetch.h"

#include "SourceRequest.h"
#include "TNMHTTP.h"
#include "Turns.h"

#include <utility>

ComponentFetch::ComponentFetch(TNMHTTP& http, std::optional<HttpLogin> login, std::string loginFor)
    : Http(http), Deadline(http.TimeOut), Login(std::move(login)), LoginFor(std::move(loginFor)) {}

FetchAnswer ComponentFetch::Get(const std::string& url,
                                const std::vector<std::string>& conditionalLines, bool publicOnly) {
    const HostTurn turn(url, Deadline);
    Http.Get(url, Deadline, SourceRequest{conditionalLines, Login, LoginFor},
             publicOnly ? NetworkReach::PublicOnly : NetworkReach::FromStart);
    // The body moves out: the component's copy is read by no one after this, and may be 8 MiB.
    return {Http.StatusCode,
            Http.Header,
            std::move(Http.Body),
            Http.MovedTo,
            Http.StartedOnPublicHost(),
            std::move(Http.Place)};
}
