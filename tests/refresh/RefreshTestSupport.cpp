#include "RefreshTestSupport.h"

std::vector<std::string> AskedLines(const std::vector<HttpRequest>& asked) {
    std::vector<std::string> lines;
    for (const HttpRequest& request : asked) {
        lines.push_back(request.Url);
        for (const std::string& line : request.ConditionalLines)
            lines.back() += " | " + line;
    }
    return lines;
}

std::string Fared(const SourceHealth& health) {
    switch (health.What) {
    case SourceHealth::State::Answering:
        return "ok";
    case SourceHealth::State::Waiting:
        return "waiting: " + health.Why;
    case SourceHealth::State::Failing:
        return "failing: " + health.Why;
    case SourceHealth::State::Unknown:
        break;
    }
    return "unknown";
}
