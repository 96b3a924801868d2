/*
 * Reads the X screen's tray selection and the MANAGER atom once, at construction, over Qt's own
 * xcb connection. Present then asks the X server who owns that selection, and the event filter
 * emits Started when a MANAGER client message names it. Without an X11 connection both atoms stay
 * zero, no filter is installed, Present gives false and Started never fires.
 */
#include "XEmbedTray.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* X11Connection() {
    // Null when no QGuiApplication exists yet or the platform is not X11.
    auto* x11 = qGuiApp == nullptr ? nullptr
                                   : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const std::string& name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
    // xcb allocates the reply with malloc, so std::free releases it; a failed request gives null
    // and so XCB_ATOM_NONE.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
}

// The tray selection of the X screen that the display name picks, as Qt opens it.
std::string TraySelectionName() {
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    // A DISPLAY of ":0.1" gives screen 1 and "_NET_SYSTEM_TRAY_S1"; an unset or unparsable DISPLAY
    // falls back to screen 0.
    if (xcb_parse_display(std::getenv("DISPLAY"), &host, &display, &screen) == 0)
        screen = 0;
    // xcb_parse_display allocates the host name; it is not needed.
    std::free(host);
    return "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
}

} // namespace

XEmbedTray::XEmbedTray(QObject* parent) : QObject(parent) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    trayAtom_ = InternAtom(connection, TraySelectionName());
    managerAtom_ = InternAtom(connection, "MANAGER");
    // Qt already listens on the root window for the announcement that a new tray sends there.
    qGuiApp->installNativeEventFilter(this);
}

XEmbedTray::~XEmbedTray() {
    if (qGuiApp != nullptr)
        qGuiApp->removeNativeEventFilter(this);
}

bool XEmbedTray::Present() const {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || trayAtom_ == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, trayAtom_),
                                      nullptr),
        &std::free);
    // No owner window means no tray holds the selection.
    return reply != nullptr && reply->owner != XCB_WINDOW_NONE;
}

bool XEmbedTray::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask drops the bit set on events sent by another client, and tray announcements are sent
    // that way.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* announcement = static_cast<const xcb_client_message_event_t*>(message);
    // In a MANAGER announcement the second data word holds the selection that was taken.
    if (announcement->type == managerAtom_ && announcement->data.data32[1] == trayAtom_)
        emit Started();
    // Returning false leaves the event to Qt, which acts on it too.
    return false;
}
