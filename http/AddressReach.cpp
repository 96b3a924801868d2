#include "AddressReach.h"

#include "ByteRules.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cstdint>
#include <string>

namespace {

using Ipv6 = std::array<std::uint8_t, 16>;

// A range of addresses: its first bytes and how many of their bits count.
template <std::size_t N> struct Range {
    std::array<std::uint8_t, N> Prefix;
    std::size_t Bits;
};

template <std::size_t N> bool Within(const std::uint8_t* address, const Range<N>& range) {
    for (std::size_t bit = 0; bit < range.Bits; ++bit) {
        const std::size_t byte = bit / 8;
        const unsigned mask = 0x80u >> (bit % 8);
        if ((address[byte] & mask) != (range.Prefix[byte] & mask))
            return false;
    }
    return true;
}

// This machine, private networks, and the special-use ranges that reach them or stay inside one
// operator's network: shared address space behind carrier NAT, the protocol assignments of
// 192.0.0.0/24 (DS-Lite's own hosts among them), benchmarking, reserved and broadcast.
constexpr Range<4> PrivateIpv4[] = {
    {{0, 0, 0, 0}, 8},      {{10, 0, 0, 0}, 8},    {{100, 64, 0, 0}, 10}, {{127, 0, 0, 0}, 8},
    {{169, 254, 0, 0}, 16}, {{172, 16, 0, 0}, 12}, {{192, 0, 0, 0}, 24},  {{192, 168, 0, 0}, 16},
    {{198, 18, 0, 0}, 15},  {{240, 0, 0, 0}, 4},
};

bool IsPrivateIpv4(const std::uint8_t* address) {
    for (const Range<4>& range : PrivateIpv4)
        if (Within(address, range))
            return true;
    return false;
}

// Unspecified and loopback, NAT64 for local use, benchmarking, unique-local, site-local and
// link-local.
constexpr Range<16> PrivateIpv6[] = {
    {{}, 128},
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 128},
    {{0, 0x64, 0xff, 0x9b, 0, 1}, 48},
    {{0x20, 0x01, 0, 2, 0, 0}, 48},
    {{0xfc}, 7},
    {{0xfe, 0xc0}, 10},
    {{0xfe, 0x80}, 10},
};

// IPv6 ranges that carry an IPv4 address and lead to it: IPv4-mapped, IPv4-compatible, NAT64's
// well-known prefix and 6to4 (at byte 2), and Teredo (its client's address, inverted).
struct Carrier {
    Range<16> Prefix;
    std::size_t At;
    bool Inverted;
};
constexpr Carrier Ipv4Carriers[] = {
    {{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff}, 96}, 12, false},
    {{{}, 96}, 12, false},
    {{{0, 0x64, 0xff, 0x9b}, 96}, 12, false},
    {{{0x20, 0x02}, 16}, 2, false},
    {{{0x20, 0x01, 0, 0}, 32}, 12, true},
};

bool IsPrivateIpv6(const Ipv6& address) {
    for (const Range<16>& range : PrivateIpv6)
        if (Within(address.data(), range))
            return true;
    for (const Carrier& carrier : Ipv4Carriers) {
        if (!Within(address.data(), carrier.Prefix))
            continue;
        std::array<std::uint8_t, 4> ipv4{};
        for (std::size_t i = 0; i < ipv4.size(); ++i)
            ipv4[i] =
                static_cast<std::uint8_t>(address[carrier.At + i] ^ (carrier.Inverted ? 0xff : 0));
        return IsPrivateIpv4(ipv4.data());
    }
    return false;
}

// The address in `text` with its family, or AF_UNSPEC when it is none.
int ParseAddress(std::string_view text, Ipv6& bytes) {
    const std::string zeroEnded(text);
    if (inet_pton(AF_INET, zeroEnded.c_str(), bytes.data()) == 1)
        return AF_INET;
    if (inet_pton(AF_INET6, zeroEnded.c_str(), bytes.data()) == 1)
        return AF_INET6;
    return AF_UNSPEC;
}

} // namespace

bool IsIpAddress(std::string_view text) {
    Ipv6 bytes{};
    return ParseAddress(text, bytes) != AF_UNSPEC;
}

bool IsWithinNetwork(std::string_view address, std::string_view network) {
    const std::size_t slash = network.find('/');
    Range<16> range{};
    const int family = ParseAddress(network.substr(0, slash), range.Prefix);
    Ipv6 bytes{};
    if (family == AF_UNSPEC || ParseAddress(address, bytes) != family)
        return false;
    const std::size_t maxBits = family == AF_INET ? 32 : 128;
    range.Bits = maxBits;
    if (slash != std::string_view::npos) {
        const std::string bits(network.substr(slash + 1));
        if (bits.empty() || bits.size() > 3 ||
            bits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        range.Bits = std::min<std::size_t>(std::stoul(bits), maxBits);
    }
    return Within(bytes.data(), range);
}

bool HostNamesPrivateNetwork(std::string_view host) {
    if (host.starts_with('[') && host.ends_with(']'))
        return IsPrivateNetworkAddress(host.substr(1, host.size() - 2));
    if (host.ends_with('.'))
        host.remove_suffix(1);
    if (IsIpAddress(host))
        return IsPrivateNetworkAddress(host);
    std::string lowered(host);
    for (char& c : lowered)
        c = AsciiLower(c);
    return lowered == "localhost" || lowered.ends_with(".localhost");
}

bool IsPrivateNetworkAddress(std::string_view address) {
    Ipv6 bytes{};
    switch (ParseAddress(address, bytes)) {
    case AF_INET:
        return IsPrivateIpv4(bytes.data());
    case AF_INET6:
        return IsPrivateIpv6(bytes);
    default:
        return true;
    }
}
