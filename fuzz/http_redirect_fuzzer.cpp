// The decision after an answer, on arbitrary statuses and Locations: never crashes, follows only
// redirects, only to http and https addresses, never past the redirect cap.

#include "HttpRedirect.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr int MaxRedirects = 20;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const int status = (data[0] << 8 | data[1]) % 1000;
    const int redirects = data[2] % (MaxRedirects + 2);
    const std::string_view location(reinterpret_cast<const char*>(data + 3), size - 3);
    const NextStep next =
        DecideAfterAnswer(status, location, "http://host/dir/page?q", redirects, MaxRedirects);
    if (next.What != NextStep::Kind::Follow)
        return 0;
    Check(status >= 300 && status <= 308 && redirects < MaxRedirects);
    Check(next.Text.starts_with("http://") || next.Text.starts_with("https://"));
    Check(next.Text.find_first_of("\r\n", 0) == std::string::npos);
    Check(std::strlen(next.Text.c_str()) == next.Text.size());
    return 0;
}
