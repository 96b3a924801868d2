#pragma once

// The always-on-top state of a window that comes back from being hidden. Window managers drop a
// window's states when it is withdrawn (mutter does), while Qt still takes the stay-on-top hint
// for granted and does not ask again: this asks the window manager again.

class QWidget;

// Asks the window manager to keep the mapped window above the others; nothing off X11.
void AskToKeepAbove(const QWidget& window);
