#pragma once

// Which activations of the notification-area icon stand for the double click that restores the
// program. Double clicks on an icon embedded in an XEmbed tray are caught on the icon's own
// window instead (see TTrayIcon), so no activation counts for such an icon.

#include <QSystemTrayIcon>

bool RestoresOnActivation(QSystemTrayIcon::ActivationReason reason, bool embeddedIcon);
