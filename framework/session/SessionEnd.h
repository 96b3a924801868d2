#pragma once

// The end of the user's session reaches a Linux program as SIGTERM (or SIGHUP when its terminal
// goes): the program agrees to end, so its message loop ends and the form, the timer and the
// notification-area icon are taken down in order, with exit code 0, instead of the process dying
// where it stands.

#include <QObject>
#include <functional>

// Calls onEnd on the GUI thread when SIGTERM, SIGHUP or SIGINT arrives. Call once, at start.
void WatchForSessionEnd(QObject* context, std::function<void()> onEnd);
