#pragma once

// Which IP addresses are on this machine or a private network, where a source on a public host
// must not lead the program: its services there trust their neighbours, not the internet. No Qt.

#include <string_view>

// True for loopback (127.0.0.0/8, ::1), private (10/8, 172.16/12, 192.168/16), shared
// (100.64/10), link-local (169.254/16, fe80::/10), unique-local (fc00::/7), site-local
// (fec0::/10), "this network" (0/8, ::), protocol assignments (192.0.0.0/24), benchmarking
// (198.18/15, 2001:2::/48), reserved and broadcast (240/4) addresses, and local-use NAT64
// (64:ff9b:1::/48). An IPv6 address that carries an IPv4 one (::ffff:a.b.c.d, ::a.b.c.d,
// 64:ff9b::a.b.c.d, 6to4's 2002::/16, Teredo's 2001::/32) counts as the address it leads to.
// Documentation ranges (192.0.2/24, 198.51.100/24, 203.0.113/24, 2001:db8::/32) lead nowhere and
// count as public. `address` is an IP address in text, as inet_ntop writes it; text that is no
// address counts as private, so nothing slips through.
bool IsPrivateNetworkAddress(std::string_view address);

// True when `text` is an IPv4 or IPv6 address (without brackets).
bool IsIpAddress(std::string_view text);

// True when `address` lies within `network`, written as an address and its prefix length in bits
// ("10.0.0.0/8", "fd00::/8") or as one address; false when either is no address or their
// families differ.
bool IsWithinNetwork(std::string_view address, std::string_view network);

// True when a URL's host (an IPv6 address in brackets) names this machine or a private network as
// written: such an address, or "localhost" or a name under it. Other names are not judged here,
// since only the lookup says where they lead.
bool HostNamesPrivateNetwork(std::string_view host);
