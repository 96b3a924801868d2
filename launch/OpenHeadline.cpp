// Opening a headline: a click on a row's bullet starts the browser registered for http on the
// link that the last refresh published for that row.

#include "BrowserCommand.h"
#include "DesktopHttpHandler.h"
#include "Exception.h"
#include "OpenLink.h"
#include "ProcessStarter.h"
#include "TRegistry.h"
#include "Unit1.h"

std::int32_t SelectedRow = 0;

namespace {

std::string RegisteredBrowserCommand() {
    TRegistry registry; // freed on the way out, also when the read raises
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKeyReadOnly(std::string(BrowserCommandKey));
    return registry.ReadString("");
}

std::string LinkOfSelectedRow() {
    if (SelectedRow < 1 || SelectedRow > 7)
        return {};
    return Form1->LinkLabels()[static_cast<std::size_t>(SelectedRow - 1)]->Caption();
}

} // namespace

bool OpenLink(const std::string& link) {
    const std::string registeredCommand = RegisteredBrowserCommand();
    // The registry names no browser: the desktop's handler, if it has one, takes more than a
    // program and the link, and is started the desktop's own way.
    if (registeredCommand.empty())
        return OpenInUnservedHttpHandler(link);
    if (const auto commandLine = BuildBrowserCommand(registeredCommand, link))
        return StartProcess(*commandLine);
    // A command without a quoted program starts nothing; where only the link does not fit the
    // command buffer, the desktop's own launch takes it whole.
    if (!BuildBrowserCommand(registeredCommand, ""))
        return false;
    if (!OpenInDesktopHttpHandler(link))
        throw Exception("The link could not be opened: at " + std::to_string(link.size()) +
                        " bytes it is too long for the browser's command line, and the desktop "
                        "could not start its browser with it");
    return true;
}

void OpenHeadline() {
    OpenLink(LinkOfSelectedRow());
}

void TForm1::Image1Click(TObject* /*Sender*/) {
    SelectedRow = 1;
    OpenHeadline();
}

void TForm1::Image2Click(TObject* /*Sender*/) {
    SelectedRow = 2;
    OpenHeadline();
}

void TForm1::Image3Click(TObject* /*Sender*/) {
    SelectedRow = 3;
    OpenHeadline();
}

void TForm1::Image4Click(TObject* /*Sender*/) {
    SelectedRow = 4;
    OpenHeadline();
}

void TForm1::Image5Click(TObject* /*Sender*/) {
    SelectedRow = 5;
    OpenHeadline();
}

void TForm1::Image6Click(TObject* /*Sender*/) {
    SelectedRow = 6;
    OpenHeadline();
}

void TForm1::Image7Click(TObject* /*Sender*/) {
    SelectedRow = 7;
    OpenHeadline();
}
