#pragma once

// How many answers are read at once: no more than there are cores. A hostile answer within the
// caps can take a hundred megabytes while it is read, and readings beyond the cores' number only
// share the same cores while their memory adds up.

// Holds one turn to read an answer for as long as it lives.
class ReadingTurn {
public:
    // Waits for a turn. Raises EAbort("") when the thread is asked to stop meanwhile.
    ReadingTurn();
    ~ReadingTurn();
    ReadingTurn(const ReadingTurn&) = delete;
    ReadingTurn& operator=(const ReadingTurn&) = delete;
};
