#pragma once

// Desktop notifications through the session bus's org.freedesktop.Notifications server, the one
// every Linux desktop runs. Calls never wait: without a server nothing shows and nothing fails.

#include "TObject.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>

class TNotifier : public QObject {
    Q_OBJECT

public:
    explicit TNotifier(QObject* parent);

    // Shows one notification whose default action (a click on it, with most servers) calls
    // `open`, once. The server may drop it or show it without actions: then `open` is never called.
    void Show(const QString& summary, const QString& body, std::function<void()> open);

private slots:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

private:
    void Shown(uint id, std::function<void()> open);

    std::map<uint, std::function<void()>> opens_; // by the server's id, while it shows
};
