#include "TrayActivation.h"

bool RestoresOnActivation(QSystemTrayIcon::ActivationReason reason, bool embeddedIcon) {
    if (embeddedIcon)
        return false;
    // The icon is not embedded, so it sits with a StatusNotifier host, which reports no double
    // clicks at all: its activation of the icon is what the user does to open the program.
    return reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick;
}
