#include "StatusText.h"

#include <gtest/gtest.h>

namespace {

TEST(FailureStatusText, NamesTheStatusInWordsAndAsksForALoginWhereOneIsWanted) {
    const std::string login = " (the server wants a login: put it in ~/.netrc, readable by you "
                              "alone, or in the address as https://user:password@host/...)";
    const std::pair<int, std::string> cases[] = {
        {404, "404 Not Found"},
        {410, "410 Gone"},
        {500, "500 Internal Server Error"},
        {599, "599"},
        {401, "401 Unauthorized" + login},
        {403, "403 Forbidden" + login},
        {407, "407 Proxy Authentication Required"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(FailureStatusText(status), text) << status;
}

} // namespace
