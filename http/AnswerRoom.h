#pragma once

// Room for the answers of several sources fetched at once, which wait whole in memory until they
// are read. Whoever fetches decides how much may wait; a transfer asks before its body grows and,
// when told no, pauses without reading the socket until it asks again and is told yes.

#include <cstddef>

class AnswerRoom {
public:
    virtual ~AnswerRoom() = default;
    // True when the body of the answer being received may grow to `bytes`.
    virtual bool MayGrowTo(std::size_t bytes) = 0;
};
