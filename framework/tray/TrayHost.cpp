#include "TrayHost.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QSystemTrayIcon>

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
// Hosts own names of the form org.kde.StatusNotifierHost-<id>.
const QString HostServicePrefix = QStringLiteral("org.kde.StatusNotifierHost");
// A watcher that does not answer at once is as good as none.
constexpr int BusTimeoutMilliseconds = 1000;
// The watcher learns of a host's end from the same bus notice as this program; asking it at once
// could still hear of the old host.
constexpr int SettleMilliseconds = 250;

bool StatusNotifierHostRegistered() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    get.setAutoStartService(false);
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(get, QDBus::Block, BusTimeoutMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

} // namespace

TrayHost::TrayHost(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &TrayHost::Changed);
    connect(&xembed_, &XEmbedTray::Started, this, &TrayHost::OnHostsChanged);
    WatchSessionBus();
}

bool TrayHost::Available() const {
    switch (kind_) {
    case Kind::StatusNotifier:
        return StatusNotifierHostRegistered();
    case Kind::XEmbed:
        return QSystemTrayIcon::isSystemTrayAvailable();
    case Kind::Unsettled:
        break;
    }
    return StatusNotifierHostRegistered() || xembed_.Present();
}

void TrayHost::IconMade() {
    // Asked as Qt asks it when it makes the icon.
    kind_ = StatusNotifierHostRegistered() ? Kind::StatusNotifier : Kind::XEmbed;
}

void TrayHost::WatchSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A namespace watch: host names carry an id after a hyphen, which no exact name matches.
    auto* names = new QDBusServiceWatcher(QStringLiteral("org.kde*"), bus,
                                          QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(names, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayHost::OnBusNameChanged);
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        bus.connect(WatcherService, WatcherPath, WatcherService, QString::fromLatin1(signal), this,
                    SLOT(OnHostsChanged()));
}

void TrayHost::OnBusNameChanged(const QString& name) {
    if (name == WatcherService || name.startsWith(HostServicePrefix))
        OnHostsChanged();
}

void TrayHost::OnHostsChanged() {
    settle_.start();
}
