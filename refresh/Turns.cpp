#include "Turns.h"

#include "Exception.h"
#include "HttpWait.h"

#include <QSemaphore>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr int ConnectionsPerHost = 2;
// Short enough that closing the window while sources wait for a turn stays quick.
constexpr int StopCheckMilliseconds = 50;

QSemaphore& ReadingTurns() {
    static QSemaphore turns(std::max(1, QThread::idealThreadCount()));
    return turns;
}

// One semaphore per host, made on first use and kept: the hosts are the few the user set and the
// feeds their pages name.
QSemaphore& HostTurns(const std::string& url) {
    static std::mutex lock;
    static std::map<QString, std::unique_ptr<QSemaphore>> hosts;
    const QString host = QUrl(QString::fromStdString(url)).host();
    const std::scoped_lock held(lock);
    std::unique_ptr<QSemaphore>& turns = hosts[host];
    if (!turns)
        turns = std::make_unique<QSemaphore>(ConnectionsPerHost);
    return *turns;
}

// Waits for a turn of `turns` while `keepWaiting` allows it.
template <typename KeepWaiting> void WaitForTurn(QSemaphore& turns, KeepWaiting keepWaiting) {
    while (!turns.tryAcquire(1, StopCheckMilliseconds)) {
        if (QThread::currentThread()->isInterruptionRequested())
            throw EAbort("");
        keepWaiting();
    }
}

} // namespace

ReadingTurn::ReadingTurn() {
    WaitForTurn(ReadingTurns(), [] {});
}

ReadingTurn::~ReadingTurn() {
    ReadingTurns().release();
}

HostTurn::HostTurn(const std::string& url, const HttpDeadline& deadline) : Turns(HostTurns(url)) {
    WaitForTurn(Turns, [&deadline] {
        if (deadline.Remaining() <= std::chrono::milliseconds::zero())
            throw ESockError(deadline.TimedOutMessage());
    });
}

HostTurn::~HostTurn() {
    Turns.release();
}
