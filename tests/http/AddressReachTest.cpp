#include "AddressReach.h"

#include <gtest/gtest.h>

namespace {

TEST(IsPrivateNetworkAddress, LocalAndPrivateRangesAndNothingElse) {
    const struct {
        const char* address;
        bool isPrivate;
    } cases[] = {
        {"127.0.0.1", true},
        {"127.255.255.254", true},
        {"0.0.0.0", true},
        {"0.1.2.3", true},
        {"10.0.0.1", true},
        {"172.16.0.1", true},
        {"172.31.255.255", true},
        {"192.168.1.1", true},
        {"169.254.169.254", true},
        {"::1", true},
        {"::", true},
        {"fc00::1", true},
        {"fdff:ffff::1", true},
        {"fe80::1", true},
        {"febf::1", true},
        {"::ffff:127.0.0.1", true},
        {"::ffff:10.1.2.3", true},
        {"not an address", true},
        {"", true},
        {"203.0.113.10", false},
        {"8.8.8.8", false},
        {"172.15.255.255", false},
        {"172.32.0.1", false},
        {"192.169.0.1", false},
        {"169.253.0.1", false},
        {"11.0.0.1", false},
        {"128.0.0.1", false},
        {"2001:db8::1", false},
        {"fec0::1", false},
        {"fbff::1", false},
        {"::2", false},
        {"::ffff:8.8.8.8", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPrivateNetworkAddress(c.address), c.isPrivate) << c.address;
}

} // namespace
