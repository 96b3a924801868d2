#pragma once

// What a failure status tells the user, in words as well as the number. No Qt.

#include <string>
#include <string_view>

// The standard reason phrase of `status` ("Not Found"); empty for a number that has none.
std::string_view StatusPhrase(int status);

// "404 Not Found", or the number alone when it has no phrase; a 401 or 403 also says that the
// server wants a login and where to give one.
std::string FailureStatusText(int status);
