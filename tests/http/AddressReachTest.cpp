/*
 * Tests how textual addresses and host names are judged for reaching private networks.
 * IsPrivateNetworkAddress sorts single IPv4 and IPv6 literals, IsWithinNetwork matches an address
 * against a prefix or one address, and HostNamesPrivateNetwork judges a URL host as written.
 */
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
        {"100.64.0.1", true},
        {"100.127.255.255", true},
        {"192.0.0.8", true},
        {"198.18.0.1", true},
        {"198.19.255.255", true},
        {"240.0.0.1", true},
        {"255.255.255.255", true},
        {"::2", true},
        {"::127.0.0.1", true},
        {"64:ff9b::7f00:1", true},
        {"64:ff9b::a00:1", true},
        {"64:ff9b:1::808:808", true},
        {"2002:7f00:1::1", true},
        {"2002:c0a8:101::1", true},
        {"2001:0:4136:e378:8000:63bf:80ff:fffe", true}, // Teredo client 127.0.0.1
        {"2001:2::1", true},
        {"fec0::1", true},
        {"203.0.113.10", false},
        {"198.51.100.1", false},
        {"192.0.2.1", false},
        {"100.63.255.255", false},
        {"100.128.0.1", false},
        {"198.20.0.1", false},
        {"192.0.1.1", false},
        {"239.255.255.255", false},
        {"::8.8.8.8", false},
        {"64:ff9b::808:808", false},
        {"2002:808:808::1", false},
        {"2001:0:4136:e378:8000:63bf:f7f7:f7f7", false}, // Teredo client 8.8.8.8
        {"2001:3::1", false},
        {"8.8.8.8", false},
        {"172.15.255.255", false},
        {"172.32.0.1", false},
        {"192.169.0.1", false},
        {"169.253.0.1", false},
        {"11.0.0.1", false},
        {"128.0.0.1", false},
        {"2001:db8::1", false},
        {"fbff::1", false},
        {"::ffff:8.8.8.8", false},
    };
    // Streaming the address names the failing case, since the loop alone would not show which row
    // broke.
    for (const auto& c : cases)
        EXPECT_EQ(IsPrivateNetworkAddress(c.address), c.isPrivate) << c.address;
}

// Covers a prefix, a single address, /0 matching everything, a mapped IPv6 address not matching an
// IPv4 network, a malformed prefix length and a name. Each bad or mismatched input is expected to
// give false.
TEST(IsWithinNetwork, NetworksAndSingleAddresses) {
    EXPECT_TRUE(IsWithinNetwork("10.9.8.7", "10.0.0.0/8"));
    EXPECT_FALSE(IsWithinNetwork("11.0.0.1", "10.0.0.0/8"));
    EXPECT_TRUE(IsWithinNetwork("192.168.1.1", "192.168.1.1"));
    EXPECT_FALSE(IsWithinNetwork("192.168.1.2", "192.168.1.1"));
    EXPECT_TRUE(IsWithinNetwork("fd12::1", "fd00::/8"));
    EXPECT_TRUE(IsWithinNetwork("8.8.8.8", "0.0.0.0/0"));
    EXPECT_FALSE(IsWithinNetwork("::ffff:10.0.0.1", "10.0.0.0/8")) << "families differ";
    EXPECT_FALSE(IsWithinNetwork("10.0.0.1", "10.0.0.0/x"));
    EXPECT_FALSE(IsWithinNetwork("example.com", "example.com"));
}

// Bracketed IPv6 literals are accepted, and localhost matches in any case, with a trailing dot and
// as a parent of other names. localhost.example does not match, so only names ending in localhost
// count.
TEST(HostNamesPrivateNetwork, AddressesAndLocalhostAsWritten) {
    for (const char* host : {"127.0.0.1", "[::1]", "10.0.0.1", "localhost", "LocalHost.",
                             "app.localhost", "[::ffff:192.168.0.1]"})
        EXPECT_TRUE(HostNamesPrivateNetwork(host)) << host;
    for (const char* host : {"example.com", "8.8.8.8", "[2001:db8::1]", "localhost.example"})
        EXPECT_FALSE(HostNamesPrivateNetwork(host)) << host;
}

} // namespace
