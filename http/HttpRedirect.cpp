#include "HttpRedirect.h"

#include "HttpAnswer.h"
#include "HttpUrl.h"

namespace {

NextStep Fail(std::string message) {
    return {NextStep::Kind::Fail, std::move(message)};
}

} // namespace

bool IsPermanentRedirect(int status) {
    return status == 301 || status == 308;
}

NextStep DecideAfterAnswer(int status, std::string_view location, std::string_view url,
                           int redirects, int maxRedirects) {
    switch (ClassifyStatus(status)) {
    case StatusKind::Success:
    case StatusKind::Failure:
        return {};
    case StatusKind::Unsupported:
        return Fail("Unsupported HTTP status " + std::to_string(status));
    case StatusKind::Redirect:
        break;
    }
    if (redirects >= maxRedirects)
        return Fail("Too many redirects (more than " + std::to_string(maxRedirects) + ")");
    if (location.empty())
        return Fail("HTTP status " + std::to_string(status) + " without a Location");
    FetchTarget next = ResolveLocation(url, location);
    if (next.Url.empty())
        return Fail("Redirect to an address that cannot be fetched: " + next.Error);
    return {NextStep::Kind::Follow, std::move(next.Url)};
}
