#include "SingleInstance.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

// The running program takes the lock a moment before it listens.
constexpr int ReachMilliseconds = 2000;
// A lock that names no process was left by a run that crashed between creating and writing it,
// or spoilt by someone else; a program that holds it yet answers at once.
constexpr int UnreadableLockReachMilliseconds = 250;
constexpr int RetryMilliseconds = 50;

QString RuntimePath(const QString& name) {
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return directory.isEmpty() ? QString() : directory + QLatin1Char('/') + name;
}

bool AskToComeForward(const QString& path, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(path);
        // The connection itself is the request.
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
            return true;
        QThread::msleep(RetryMilliseconds);
    }
    return false;
}

} // namespace

SingleInstance::SingleInstance(std::function<void()> comeForward)
    : comeForward_(std::move(comeForward)) {
    const QString base = RuntimePath(QStringLiteral("marquel"));
    if (base.isEmpty())
        return;
    lock_ = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // A running program holds its lock for as long as it runs: only a lock whose process is gone
    // is stale, however old it is.
    lock_->setStaleLockTime(0);
    const QString socket = base + QStringLiteral(".socket");
    if (lock_->tryLock(0)) {
        Listen(socket);
    } else if (lock_->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, application;
        const bool readable = lock_->getLockInfo(&pid, &host, &application);
        // A running program that cannot be reached must not keep this one from starting.
        first_ = !AskToComeForward(socket,
                                   readable ? ReachMilliseconds : UnreadableLockReachMilliseconds);
        // Removal fails while a live process still holds the file's own lock.
        if (first_ && !readable && lock_->removeStaleLockFile() && lock_->tryLock(0))
            Listen(socket);
    }
}

void SingleInstance::Listen(const QString& path) {
    // Whatever socket is there was left by a program that no longer holds the lock.
    QLocalServer::removeServer(path);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection())
            socket->deleteLater();
        comeForward_();
    });
    if (server_.listen(path))
        return;
    // A program that no later start can reach must not keep them waiting for it: it lets go of
    // the lock, and each later start runs on its own.
    qWarning().noquote() << "Not listening on" << path << "(" + server_.errorString() + "):"
                         << "a later start will not bring this window forward";
    lock_->unlock();
}
