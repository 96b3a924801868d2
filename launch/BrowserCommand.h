#pragma once

// Turning the browser command registered for http and a headline's link into the command line that
// starts the browser. Pure: no registry, no process, no Qt.

#include <optional>
#include <string>
#include <string_view>

// The command line is built in a buffer of this size, terminating zero byte included.
inline constexpr std::size_t CommandBufferSize = 512;

// Keeps the registered command up to and including the first double quote found from its second
// byte on, then appends the link with no separator. Both texts end at their first zero byte, as
// zero-terminated strings do. Returns nullopt (start nothing) when the registered command has no
// such quote, is longer than 511 bytes, or when the command line would be longer than 511 bytes.
std::optional<std::string> BuildBrowserCommand(std::string_view registeredCommand,
                                               std::string_view link);
