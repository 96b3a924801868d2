#pragma once

// Which IP addresses are on this machine or a private network, where a source on a public host
// must not lead the program: its services there trust their neighbours, not the internet. No Qt.

#include <string_view>

// True for loopback (127.0.0.0/8, ::1), private (10/8, 172.16/12, 192.168/16), link-local
// (169.254/16, fe80::/10), unique-local (fc00::/7) and "this network" (0/8, ::) addresses, IPv4
// ones also written as IPv4-mapped IPv6 (::ffff:127.0.0.1). `address` is an IP address in text,
// as inet_ntop writes it; text that is no address counts as private, so nothing slips through.
bool IsPrivateNetworkAddress(std::string_view address);
