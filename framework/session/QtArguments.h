#pragma once

// The command line that Qt's application object is made with, and the platform it asks Qt for.
// A Wayland compositor lets no client keep its window on top or put it at a place of its own, so
// in a Wayland session that also offers an X display (XWayland) the program asks for Qt's X11
// platform, where the window manager does both. A platform that the user chose always wins. The
// choice goes on the command line, not into the environment, where the browsers that the program
// starts would inherit it.

#include <string>
#include <vector>

struct PlatformEnvironment {
    std::string WaylandDisplay; // WAYLAND_DISPLAY
    std::string X11Display;     // DISPLAY
    std::string QtPlatform;     // QT_QPA_PLATFORM

    static PlatformEnvironment Current();
};

// The arguments with "-platform xcb" added when WAYLAND_DISPLAY and DISPLAY both name a display
// and the user chose no platform: QT_QPA_PLATFORM empty or unset (as Qt reads it) and no -platform
// or --platform argument. Otherwise the arguments unchanged.
std::vector<std::string> WithPlatformChoice(std::vector<std::string> arguments,
                                            const PlatformEnvironment& environment);

// Qt's application object keeps a reference to the argument count and the vector, and takes out
// the arguments it understands: both must outlive it.
class QtArguments {
public:
    QtArguments(int argc, char** argv);
    QtArguments(const QtArguments&) = delete;
    QtArguments& operator=(const QtArguments&) = delete;

    int& Count() { return count_; }
    char** Values() { return values_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<char*> values_;
    int count_ = 0;
};
