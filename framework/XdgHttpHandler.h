#pragma once

// The desktop's default handler for http links, as GIO finds it: XDG mimeapps.list and desktop
// entries.

#include <optional>
#include <string>

// The Exec line of the handler's desktop entry; nullopt when the desktop names no handler.
std::optional<std::string> DefaultHttpHandlerExec();
