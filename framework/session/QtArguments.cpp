/*
 * Builds the argument list Qt starts with: the process's arguments plus, when the environment
 * calls for it, a platform choice. These are followed by a null-terminated char* array pointing
 * into those strings.
 */
#include "QtArguments.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool NamesPlatform(const std::string& argument) {
    return argument == "-platform" || argument == "--platform";
}

} // namespace

PlatformEnvironment PlatformEnvironment::Current() {
    return {Variable("WAYLAND_DISPLAY"), Variable("DISPLAY"), Variable("QT_QPA_PLATFORM")};
}

std::vector<std::string> WithPlatformChoice(std::vector<std::string> arguments,
                                            const PlatformEnvironment& environment) {
    const bool userChose =
        !environment.QtPlatform.empty() || std::ranges::any_of(arguments, NamesPlatform);
    // With WAYLAND_DISPLAY=wayland-0, DISPLAY=:0, QT_QPA_PLATFORM unset and arguments ["marquel"],
    // the result is ["marquel", "-platform", "xcb"].
    if (!userChose && !environment.WaylandDisplay.empty() && !environment.X11Display.empty()) {
        arguments.emplace_back("-platform");
        arguments.emplace_back("xcb");
    }
    return arguments;
}

QtArguments::QtArguments(int argc, char** argv)
    : arguments_(WithPlatformChoice(std::vector<std::string>(argv, argv + argc),
                                    PlatformEnvironment::Current())) {
    // Pointers are taken only after arguments_ is final, since growing it could move the strings'
    // characters.
    for (std::string& argument : arguments_)
        values_.push_back(argument.data());
    count_ = static_cast<int>(arguments_.size());
    values_.push_back(nullptr);
}
