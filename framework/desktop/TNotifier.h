#pragma once

// Desktop notifications through the session bus's org.freedesktop.Notifications server, the one
// every Linux desktop runs. Calls never wait: without a server nothing shows and nothing fails.

#include "TObject.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

// The body as the server shows it literally: escaped for one that reads markup in bodies (it
// announces "body-markup"), as it is for any other. The summary is plain text for every server.
QString NotificationBody(const QString& plain, const QStringList& capabilities);

class TNotifier : public QObject {
    Q_OBJECT

public:
    explicit TNotifier(QObject* parent);

    // Shows one notification, its texts shown as they are, whose default action (a click on it,
    // with most servers) calls `open`, once. The server may drop it or show it without actions:
    // then `open` is never called.
    void Show(const QString& summary, const QString& body, std::function<void()> open);

private slots:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

private:
    void Notify(const QString& summary, const QString& body, std::function<void()> open);
    void Shown(uint id, std::function<void()> open);

    std::map<uint, std::function<void()>> opens_; // by the server's id, while it shows
};
