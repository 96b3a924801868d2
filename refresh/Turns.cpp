#include "Turns.h"

#include "Cp932Conversion.h"
#include "Exception.h"
#include "HttpUrl.h"
#include "HttpWait.h"

#include <QSemaphore>
#include <QThread>
#include <algorithm>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr int ConnectionsPerHost = 2;
constexpr int LargeBlockBytes = 256 * 1024;
// Short enough that closing the window while sources wait for a turn stays quick.
constexpr int StopCheckMilliseconds = 50;

int Readings() {
    return std::max(1, QThread::idealThreadCount());
}

QSemaphore& ReadingTurns() {
    static QSemaphore turns(Readings());
    return turns;
}

// One semaphore per host and port, made on first use and kept: the hosts are the few the user set
// and the feeds their pages name. Another port is another server, as libcurl counts them too.
QSemaphore& HostTurns(const std::string& url) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<QSemaphore>> hosts;
    const std::string server = ServerOf(url);
    const std::scoped_lock held(lock);
    std::unique_ptr<QSemaphore>& turns = hosts[server];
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

void ReturnLargeBlocksAtOnce() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
#endif
}

ReadingTurn::ReadingTurn() {
    WaitForTurn(ReadingTurns(), [] {});
}

ReadingTurn::~ReadingTurn() {
    ReadingTurns().release();
}

HostTurn::HostTurn(const std::string& url, const HttpDeadline& deadline) : Turns(HostTurns(url)) {
    WaitForTurn(Turns, [&deadline] {
        if (deadline.Remaining() <= std::chrono::milliseconds::zero())
            throw ESockError(Utf8ToCp932(deadline.TimedOutMessage()));
    });
}

HostTurn::~HostTurn() {
    Turns.release();
}
