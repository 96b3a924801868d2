#pragma once

#include "Exception.h"

#include <optional>
#include <string>

// The message of the exception of type E that `attempt` raised, or nullopt when it returned:
// the one way the tests ask "did this fail, and saying what?".
template <typename E = Exception, typename Attempt>
std::optional<std::string> FailureMessage(Attempt&& attempt) {
    try {
        attempt();
    } catch (const E& e) {
        return e.Message;
    }
    return std::nullopt;
}
