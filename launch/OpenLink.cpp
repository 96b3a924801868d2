// Opening a link in the browser registered for http, or the desktop's own handler where the
// registry names none.

#include "OpenLink.h"

#include "BrowserCommand.h"
#include "ProcessStarter.h"
#include "TRegistry.h"
#include "XdgHttpHandler.h"

namespace {

std::string RegisteredBrowserCommand() {
    TRegistry registry; // freed on the way out, also when the read raises
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKeyReadOnly(std::string(BrowserCommandKey));
    return registry.ReadString("");
}

} // namespace

bool OpenLink(const std::string& link) {
    const std::string registeredCommand = RegisteredBrowserCommand();
    // The registry names no browser: the desktop's handler, if it has one, takes more than a
    // program and the link, and is started the desktop's own way.
    if (registeredCommand.empty())
        return OpenInUnservedHttpHandler(link);
    // A command without a quoted program, or one that does not fit the command buffer, starts
    // nothing.
    const auto commandLine = BuildBrowserCommand(registeredCommand, link);
    return commandLine && StartProcess(*commandLine);
}
