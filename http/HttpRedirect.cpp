#include "HttpRedirect.h"

#include "HttpAnswer.h"
#include "HttpUrl.h"
#include "TextOf.h"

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
        return Fail(
            FillIn(TextOf("Failure", "Unsupported HTTP status %1"), {std::to_string(status)}));
    case StatusKind::Redirect:
        break;
    }
    if (redirects >= maxRedirects)
        return Fail(FillIn(TextOf("Failure", "Too many redirects (more than %1)"),
                           {std::to_string(maxRedirects)}));
    if (location.empty())
        return Fail(FillIn(TextOf("Failure", "HTTP status %1 without a Location"),
                           {std::to_string(status)}));
    FetchTarget next = ResolveLocation(url, location);
    if (next.Url.empty())
        return Fail(FillIn(TextOf("Failure", "Redirect to an address that cannot be fetched: %1"),
                           {next.Error}));
    return {NextStep::Kind::Follow, std::move(next.Url)};
}
