#pragma once

// The notification area that the program's icon sits in: whether it is there, and word when it may
// have come or gone. Qt settles once, when the first icon is made, whether icons go to a
// StatusNotifier host on the session bus or to an XEmbed tray; until then either kind will do, and
// the icon waits for one (a desktop may have none at all: GNOME Shell as shipped). For an XEmbed
// tray Qt follows the tray by itself once the icon is made: the icon's window hides when the tray
// goes and a new one is embedded when a tray comes (TTrayIcon watches the window). For a
// StatusNotifier host Qt only ever asks whether a watcher is on the bus: it misses a host that
// goes while its watcher stays, and it never registers the icon with a watcher that comes back.
// This class fills those gaps.

#include "XEmbedTray.h"

#include <QObject>
#include <QTimer>

class TrayHost : public QObject {
    Q_OBJECT

public:
    explicit TrayHost(QObject* parent = nullptr);

    // Whether a notification area of the kind the icon needs is there to show it now.
    bool Available() const;
    // The icon is made now: from here on only the kind of area that Qt picks for it counts.
    void IconMade();

signals:
    // A notification area came or went; reported once things have settled.
    void Changed();

private slots:
    void OnBusNameChanged(const QString& name);
    void OnHostsChanged();

private:
    enum class Kind { Unsettled, StatusNotifier, XEmbed };

    void WatchSessionBus();

    Kind kind_ = Kind::Unsettled;
    XEmbedTray xembed_;
    QTimer settle_;
};
