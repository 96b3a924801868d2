#pragma once

// How much of the refresh of several sources runs at once. A turn is held for as long as its
// object lives; a thread that waits for one gives up with EAbort("") when it is asked to stop
// (QThread::requestInterruption), so closing the window never waits for the turns of others.

#include <string>

class HttpDeadline;

// No more answers are read at once than there are cores. A hostile answer within the caps can
// take a hundred megabytes while it is read, and readings beyond the cores' number only share
// the same cores while their memory adds up.
class ReadingTurn {
public:
    ReadingTurn();
    ~ReadingTurn();
    ReadingTurn(const ReadingTurn&) = delete;
    ReadingTurn& operator=(const ReadingTurn&) = delete;
};

// No more than two connections to one host at once, as a polite client keeps to; the other
// sources of that host wait their turn. Raises ESockError with the deadline's message when it
// passes first.
class HostTurn {
public:
    HostTurn(const std::string& url, const HttpDeadline& deadline);
    ~HostTurn();
    HostTurn(const HostTurn&) = delete;
    HostTurn& operator=(const HostTurn&) = delete;

private:
    class QSemaphore& Turns;
};
