/*
 * Sends desktop notifications over the session bus in two asynchronous steps. Show asks the server
 * for its capabilities, then Notify sends the notification with the body escaped when needed, and
 * Shown files the callback under the id the server returns. The action and close signals,
 * connected once in the constructor, find the callback by that id, run it at most once and drop it
 * when the notification closes. Each pending call's watcher is deleted once its reply or timeout
 * arrives.
 */
#include "TNotifier.h"

#include "TApplication.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString DefaultAction = QStringLiteral("default");
// A server that does not answer at all is no reason to keep the call's closure any longer.
constexpr int CallTimeoutMilliseconds = 5000;

QDBusMessage Call(const QString& method) {
    return QDBusMessage::createMethodCall(Service, Path, Interface, method);
}

QDBusMessage NotifyCall(const QString& summary, const QString& body) {
    QDBusMessage call = Call(QStringLiteral("Notify"));
    const QStringList actions{DefaultAction, QCoreApplication::translate("TNotifier", "Open")};
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("marquel")}};
    // Arguments in the order the Notify method takes them: replaces id 0 asks for a new
    // notification, the empty string means no icon, and an expiry of -1 leaves the timeout to the
    // server.
    call << QCoreApplication::applicationName() << uint(0) << QString() << summary << body
         << actions << hints << int(-1);
    return call;
}

} // namespace

QString NotificationBody(const QString& plain, const QStringList& capabilities) {
    // With body-markup announced, "a<b" is sent as "a&lt;b", so the server shows the "<" itself.
    return capabilities.contains(QStringLiteral("body-markup")) ? plain.toHtmlEscaped() : plain;
}

TNotifier::TNotifier(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                SLOT(ActionInvoked(uint, QString)));
    bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                SLOT(NotificationClosed(uint, uint)));
}

// The server is asked what it reads each time: another may have taken its place since.
void TNotifier::Show(const QString& summary, const QString& body, std::function<void()> open) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(Call(QStringLiteral("GetCapabilities")), CallTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, summary, body, open = std::move(open)](QDBusPendingCallWatcher* call) {
                const QDBusPendingReply<QStringList> reply = *call;
                // A server that cannot say what it reads gets the plain text.
                Notify(summary,
                       NotificationBody(body, reply.isError() ? QStringList() : reply.value()),
                       open);
                // deleteLater, since the watcher is still emitting finished while this runs.
                call->deleteLater();
            });
}

void TNotifier::Notify(const QString& summary, const QString& body, std::function<void()> open) {
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(NotifyCall(summary, body), CallTimeoutMilliseconds),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, open = std::move(open)](QDBusPendingCallWatcher* call) {
                const QDBusPendingReply<uint> reply = *call;
                if (!reply.isError())
                    Shown(reply.value(), open);
                call->deleteLater();
            });
}

void TNotifier::Shown(uint id, std::function<void()> open) {
    opens_[id] = std::move(open);
}

void TNotifier::ActionInvoked(uint id, const QString& action) {
    const auto found = opens_.find(id);
    if (found == opens_.end() || action != DefaultAction)
        return;
    // Moved out and erased before the call, so a repeated signal or a reentrant callback cannot
    // run it twice.
    const std::function<void()> open = std::move(found->second);
    opens_.erase(found);
    if (open)
        TApplication::Instance().Guarded(open);
}

// The reason is ignored: any close ends the chance of a click.
void TNotifier::NotificationClosed(uint id, uint /*reason*/) {
    opens_.erase(id);
}
