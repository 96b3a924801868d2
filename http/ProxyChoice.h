#pragma once

// Which proxy a request goes through, from the conventional environment variables as libcurl reads
// them, decided here and handed to libcurl: the component must know whether a connection goes to
// the proxy (whose reach is the proxy's to decide) or to the host itself (which the private-network
// rule judges by its address). No Qt.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The value of an environment variable; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
std::optional<std::string> ProcessEnvironment(const char* name);

// The proxy for `url` (an absolute http or https address), or empty for a direct connection:
// `http_proxy` for http (never `HTTP_PROXY`, which a CGI request may set), `https_proxy` or
// `HTTPS_PROXY` for https, else `all_proxy` or `ALL_PROXY`; none when `no_proxy` (or `NO_PROXY`)
// is "*" or names the host. A name in `no_proxy` names itself and every host under it (a leading
// dot aside); an IP address or a network in CIDR form names the addresses written in URLs within
// it. Entries are separated by commas or blanks; case does not count.
std::string ProxyFor(std::string_view url, const EnvironmentLookup& environment);
