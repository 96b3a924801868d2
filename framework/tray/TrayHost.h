#pragma once

// The notification area that the program's icon sits in: whether it is there, and word when it may
// have come or gone. Qt settles once, when the first icon is made, whether icons go to a
// StatusNotifier host on the session bus or to an XEmbed tray. For an XEmbed tray Qt follows the
// tray by itself: the icon's window hides when the tray goes and a new one is embedded when a tray
// comes (TTrayIcon watches the window). For a StatusNotifier host Qt only ever asks whether a
// watcher is on the bus: it misses a host that goes while its watcher stays, and it never
// registers the icon with a watcher that comes back. This class fills that gap.

#include <QObject>
#include <QTimer>

class TrayHost : public QObject {
    Q_OBJECT

public:
    explicit TrayHost(QObject* parent = nullptr);

    // Whether a notification area is there to show the icon now.
    bool Available() const;

signals:
    // A StatusNotifier host or watcher came or went; reported once things have settled.
    void Changed();

private slots:
    void OnBusNameChanged(const QString& name);
    void OnHostsChanged();

private:
    void WatchSessionBus();

    // Taken when the icon is made, as Qt takes it.
    const bool statusNotifier_;
    QTimer settle_;
};
