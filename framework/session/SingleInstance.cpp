#include "SingleInstance.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <memory>

namespace {

// The running program takes the lock a moment before it listens.
constexpr int ReachMilliseconds = 2000;
// A lock that names no process was left by a run that crashed between creating and writing it,
// or spoilt by someone else; a program that holds it yet answers at once.
constexpr int UnreadableLockReachMilliseconds = 250;
constexpr int RetryMilliseconds = 50;
// What a later start hands over is a few addresses; a connection that sends more, or is still
// sending after this long, is no later start of ours and is dropped.
constexpr qint64 MaxHandOverBytes = 64 * 1024;
constexpr int HandOverMilliseconds = 2000;

QString RuntimePath(const QString& name) {
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return directory.isEmpty() ? QString() : directory + QLatin1Char('/') + name;
}

// A hand-over is this line, then each text (an address: no line breaks) on a line of its own, in
// UTF-8. Plain lines rather than a serialised list: a length field read from a stranger's bytes
// would size an allocation before anything else is checked.
constexpr char HandOverHeader[] = "marquel hand-over\n";

QByteArray Encoded(const QStringList& texts) {
    QByteArray bytes(HandOverHeader);
    for (const QString& text : texts)
        bytes += text.toUtf8() + '\n';
    return bytes;
}

// Nothing for bytes that are no hand-over: the request to come forward still holds.
QStringList Decoded(const QByteArray& bytes) {
    if (!bytes.startsWith(HandOverHeader))
        return {};
    QStringList texts;
    for (const QByteArray& line : bytes.sliced(qsizetype(qstrlen(HandOverHeader))).split('\n')) {
        if (!line.isEmpty())
            texts << QString::fromUtf8(line);
    }
    return texts;
}

// The connection, ended once the texts are sent, is the request.
bool AskToComeForward(const QString& path, int milliseconds, const QStringList& handOver) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            socket.write(Encoded(handOver));
            socket.waitForBytesWritten(HandOverMilliseconds);
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(RetryMilliseconds);
    }
    return false;
}

} // namespace

SingleInstance::SingleInstance(ComeForward comeForward, const QStringList& handOver)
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
        first_ = !AskToComeForward(
            socket, readable ? ReachMilliseconds : UnreadableLockReachMilliseconds, handOver);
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
            Receive(socket);
    });
    if (server_.listen(path))
        return;
    // A program that no later start can reach must not keep them waiting for it: it lets go of
    // the lock, and each later start runs on its own.
    qWarning().noquote() << "Not listening on" << path << "(" + server_.errorString() + "):"
                         << "a later start will not bring this window forward";
    lock_->unlock();
}

void SingleInstance::Receive(QLocalSocket* socket) {
    struct Incoming {
        QByteArray Bytes;
        bool Dropped = false;
    };
    auto incoming = std::make_shared<Incoming>();
    const auto drop = [socket, incoming] {
        incoming->Dropped = true;
        socket->abort();
    };
    QTimer::singleShot(HandOverMilliseconds, socket, drop);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, incoming, drop] {
        incoming->Bytes += socket->readAll();
        if (incoming->Bytes.size() > MaxHandOverBytes)
            drop();
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket, incoming] {
        socket->deleteLater();
        if (incoming->Dropped)
            return;
        incoming->Bytes += socket->readAll();
        comeForward_(Decoded(incoming->Bytes));
    });
}
