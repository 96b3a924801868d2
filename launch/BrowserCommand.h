#pragma once

// Turning the browser command registered for http and a headline's link into the command line that
// starts the browser, and taking that command line apart again for a process start without a shell.
// Both are pure: no registry, no process, no Qt.

#include <optional>
#include <string>
#include <string_view>

// The key under HKEY_LOCAL_MACHINE whose default value names the browser for http links.
inline constexpr std::string_view BrowserCommandKey =
    "SOFTWARE\\Classes\\http\\shell\\open\\command";

// The command line is built in a buffer of this size, terminating zero byte included.
inline constexpr std::size_t CommandBufferSize = 512;

// Keeps the registered command up to and including the first double quote found from its second
// byte on, then appends the link with no separator. Both texts end at their first zero byte, as
// zero-terminated strings do. Returns nullopt (start nothing) when the registered command has no
// such quote, is longer than 511 bytes, or when the command line would be longer than 511 bytes.
std::optional<std::string> BuildBrowserCommand(std::string_view registeredCommand,
                                               std::string_view link);
