#pragma once

// The registry as the program sees it on a Linux desktop. The only key is HKEY_LOCAL_MACHINE
// "SOFTWARE\Classes\http\shell\open\command", present when the desktop names a default handler
// for x-scheme-handler/http (XDG mimeapps.list and desktop entries, looked up through GIO) that
// can be served. Its default value is a string: the handler's program as an absolute path in
// double quotes, a blank and "%1".

#include "RegistryStore.h"

#include <optional>
#include <string>
#include <string_view>

class XdgRegistryStore : public RegistryStore {
public:
    std::unique_ptr<RegistryKey> OpenKeyReadOnly(RegistryRoot root,
                                                 std::string_view path) const override;
};

// The registered command for a desktop entry's Exec line. Served only when the line is a program
// (found through PATH unless absolute) followed by at most one field code for the link (%u, %U,
// %f or %F): a command line holds a program and the link, nothing in between, and dropping the
// arguments of a launcher (for example "env X=1 browser %u") would let the link name the program
// that the launcher runs. Returns nullopt for every other line.
std::optional<std::string> RegisteredCommandFromExec(std::string_view exec);
