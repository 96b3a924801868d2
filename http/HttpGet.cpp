#include "HttpGet.h"

#include <utility>

HttpOutcome HttpGet::TakeOutcome() {
    if (!Result)
        return {};
    return std::move(*Result);
}

void HttpGet::Finish(HttpOutcome outcome) {
    if (Result)
        return;
    Result = std::move(outcome);
    emit finished();
}
