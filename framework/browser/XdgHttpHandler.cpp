// GIO's headers use names ("signals") that Qt's keyword macros would take.
#define QT_NO_KEYWORDS
#include "XdgHttpHandler.h"

#include "CommandLine.h"
#include "Cp932Text.h"

#include <gio/gio.h>
#include <memory>

namespace {

struct GObjectDeleter {
    void operator()(GAppInfo* info) const { g_object_unref(info); }
};
using AppInfo = std::unique_ptr<GAppInfo, GObjectDeleter>;

AppInfo DefaultHttpHandler() {
    return AppInfo(g_app_info_get_default_for_type("x-scheme-handler/http", FALSE));
}

std::optional<std::string> CommandLineOf(const AppInfo& handler) {
    const char* exec = handler ? g_app_info_get_commandline(handler.get()) : nullptr;
    if (exec == nullptr)
        return std::nullopt;
    return std::string(exec);
}

bool LaunchWithLink(const AppInfo& handler, const std::string& link) {
    if (!handler || LooksLikeAnOption(link))
        return false;
    // GIO puts the URI in place of the entry's field code as one argument; no shell runs. Without
    // G_SPAWN_DO_NOT_REAP_CHILD it starts the handler through an intermediate child that it waits
    // for, so nothing is left to reap.
    QByteArray uri = FromCp932(link).toUtf8();
    GList uris{uri.data(), nullptr, nullptr};
    return g_app_info_launch_uris(handler.get(), link.empty() ? nullptr : &uris, nullptr,
                                  nullptr) != FALSE;
}

} // namespace

std::optional<std::string> DefaultHttpHandlerExec() {
    return CommandLineOf(DefaultHttpHandler());
}

bool OpenInDesktopHttpHandler(const std::string& link) {
    return LaunchWithLink(DefaultHttpHandler(), link);
}
