/*
 * Sends the _NET_WM_STATE client message that adds the above state to a window. It goes over Qt's
 * xcb connection to the root window, where the window manager receives such requests.
 */
#include "StayOnTop.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto length = static_cast<std::uint16_t>(std::char_traits<char>::length(name));
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr),
        &std::free);
    return reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
}

} // namespace

void AskToKeepAbove(const QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Null off X11, where there is nothing to ask.
    if (x11 == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    // In _NET_WM_STATE, 1 in the first data word means add. A source of 1 marks a normal
    // application.
    constexpr std::uint32_t Add = 1;
    constexpr std::uint32_t FromApplication = 1;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = Atom(connection, "_NET_WM_STATE");
    message.data.data32[0] = Add;
    // The third data word stays zero: no second state is changed.
    message.data.data32[1] = Atom(connection, "_NET_WM_STATE_ABOVE");
    message.data.data32[3] = FromApplication;
    // The first screen's root window.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // These masks let the window manager, which redirects the root's substructure, receive the
    // request.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Sends the request at once; no reply is awaited.
    xcb_flush(connection);
}
