#include "AddressReach.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cstdint>
#include <string>

namespace {

bool IsPrivateIpv4(const std::uint8_t* a) {
    return a[0] == 0 || a[0] == 10 || a[0] == 127 || (a[0] == 169 && a[1] == 254) ||
           (a[0] == 172 && (a[1] & 0xf0) == 16) || (a[0] == 192 && a[1] == 168);
}

bool IsPrivateIpv6(const std::array<std::uint8_t, 16>& a) {
    constexpr std::array<std::uint8_t, 12> MappedPrefix = {0, 0, 0, 0, 0,    0,
                                                           0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(MappedPrefix.begin(), MappedPrefix.end(), a.begin()))
        return IsPrivateIpv4(a.data() + 12);
    const bool zeroesBeforeLast =
        std::all_of(a.begin(), a.end() - 1, [](auto b) { return b == 0; });
    if (zeroesBeforeLast && a[15] <= 1) // :: and ::1
        return true;
    return (a[0] & 0xfe) == 0xfc || (a[0] == 0xfe && (a[1] & 0xc0) == 0x80);
}

} // namespace

bool IsPrivateNetworkAddress(std::string_view address) {
    const std::string text(address);
    std::array<std::uint8_t, 16> bytes{};
    if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1)
        return IsPrivateIpv4(bytes.data());
    if (inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1)
        return IsPrivateIpv6(bytes);
    return true;
}
