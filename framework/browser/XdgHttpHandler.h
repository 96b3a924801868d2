#pragma once

// The desktop's default handler for http links, as GIO finds it: XDG mimeapps.list and desktop
// entries. A handler whose command is more than a program and the link (for example "env X=1
// browser %u", "flatpak run ... %u" or "browser --flag %u") has no registered command, so the
// desktop starts it its own way.

#include <optional>
#include <string>

// The Exec line of the handler's desktop entry; nullopt when the desktop names no handler.
std::optional<std::string> DefaultHttpHandlerExec();

// Starts the desktop's default http handler on the link through the desktop's own launch: the way
// for a handler that the registry does not show, and for a link too long for the registered
// command line. The link (Shift_JIS bytes, passed on as text) is the launch's one URI, whole: no
// shell, never split, no child left behind. Starts nothing and returns false when there is no
// handler, when the link begins with "-" (a handler would take it for an option), or when the
// start fails. An empty link starts the handler without one.
bool OpenInDesktopHttpHandler(const std::string& link);
