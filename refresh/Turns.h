#pragma once

// How much of the refresh of several sources runs at once. A turn is held for as long as its
// object lives; a thread that waits for one gives up with EAbort("") when it is asked to stop
// (QThread::requestInterruption), so closing the window never waits for the turns of others.

#include "AnswerRoom.h"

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

// No more answers of over a megabyte wait whole in memory at once than two beyond the readings:
// a place is taken when an answer grows past the megabyte and kept with the answer until it is
// read (FetchAnswer::Place), so no source holds one while it waits for a host's turn. Smaller
// answers, as almost every feed is, need no place. Without places, sixteen answers of the 8 MiB cap
// arrive faster than they are read and all wait at once.
class AnswerPlace final : public AnswerRoom {
public:
    AnswerPlace() = default;
    ~AnswerPlace() override;
    AnswerPlace(const AnswerPlace&) = delete;
    AnswerPlace& operator=(const AnswerPlace&) = delete;

    // Never waits: a transfer told no pauses and asks again.
    bool MayGrowTo(std::size_t bytes) override;

private:
    bool Held = false;
};
