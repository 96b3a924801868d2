#pragma once

// Where the window stood and how wide it was when the user last moved or widened it, kept across
// runs in $XDG_STATE_HOME/marquel/window.json (~/.local/state when that is not set): state, not
// configuration. Only the feed mode's window is placed by it. Qt Core only.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

struct WindowPlace {
    QPoint TopLeft; // of the frame, in the desktop's coordinates
    int Width = 0;  // of the client area
    bool operator==(const WindowPlace&) const = default;
};

QString WindowStatePath();

// The place the file at `path` holds; none when it is missing, damaged or not a regular file.
std::optional<WindowPlace> LoadWindowPlace(const QString& path);
// Written whole or not at all; a failure to write is no failure of the program.
void SaveWindowPlace(const QString& path, const WindowPlace& place);

// Where the window goes: the remembered place, its width kept between the layout's and `widest`,
// unless the middle of its title bar (`titleHeight` high) would lie off every screen, so that
// the user could not grab it: then the layout's place, at the remembered width.
WindowPlace PlaceOnScreens(const std::optional<WindowPlace>& remembered, const WindowPlace& layout,
                           int widest, int titleHeight, const QList<QRect>& screens);
