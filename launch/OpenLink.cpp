// Opening a link in the browser registered for http, or the desktop's own handler where the
// registry names none or the link is too long for the registered command line.

#include "OpenLink.h"

#include "BrowserCommand.h"
#include "Cp932Conversion.h"
#include "Exception.h"
#include "ProcessStarter.h"
#include "TRegistry.h"
#include "TextOf.h"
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
        return OpenInDesktopHttpHandler(link);
    if (const auto commandLine = BuildBrowserCommand(registeredCommand, link))
        return StartProcess(*commandLine);
    // A command without a quoted program starts nothing; where only the link does not fit the
    // command buffer, the desktop's own launch takes it whole.
    if (!BuildBrowserCommand(registeredCommand, ""))
        return false;
    if (!OpenInDesktopHttpHandler(link))
        throw Exception(FillIn(
            Utf8ToCp932(TextOf("Failure", "The link could not be opened: at %1 bytes it is "
                                          "too long for the browser's command line, and "
                                          "the desktop could not start its browser with it")),
            {std::to_string(link.size())}));
    return true;
}
