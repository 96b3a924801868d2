#pragma once

// How much of the refresh of several sources runs at once. A turn is held for as long as its
// object lives; a thread that waits for one gives up with EAbort("") when it is asked to stop
// (QThread::requestInterruption), so closing the window never waits for the turns of others.
// How many large answers wait at once is the engine's (AnswerPlaces).

#include <string>

class HttpDeadline;

// Blocks of over 256 KiB (an answer's body, the reader's copies of it) get pages of their own,
// returned to the system as they are freed, whichever thread frees them. Without it glibc raises
// its threshold after the first such block is freed, and each source's thread keeps what its
// readings freed in a malloc arena of its own: with sixteen sources, the readings of many turns
// add up. Call once in main, before any thread starts.
void ReturnLargeBlocksAtOnce();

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

// No more than two connections to one host (and port) at once, as a polite client keeps to; the
// other sources of that host wait their turn. Raises ESockError with the deadline's message when it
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
