#include "HttpGet.h"

#include <utility>

HttpOutcome HttpGet::TakeOutcome() {
    return std::move(*Result);
}

void HttpGet::Finish(HttpOutcome outcome) {
    Result = std::move(outcome);
    emit finished();
}
