/*
 * Tests the bounds on an item's timestamp. BoundedItemTime keeps a time only from the start of
 * 1970 up to one day after now, and drops a missing one. IsWithinItemYears accepts times up to the
 * end of year 9999.
 */
#include "HttpDate.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using ItemTime = std::optional<sys_seconds>;

TEST(BoundedItemTime, KeepsTheItemYearsAndADayAhead) {
    // Noon makes now plus 24h a whole day, so the second past it tests the upper edge exactly.
    const sys_seconds now = sys_days{2026y / 12 / 12} + 12h;
    const struct {
        const char* name;
        ItemTime time;
        bool kept;
    } cases[] = {
        {"no date", std::nullopt, false},
        {"now", now, true},
        {"a day ahead", now + 24h, true},
        {"a day and a second ahead", now + 24h + 1s, false},
        {"year 9999", sys_days{9999y / 12 / 31}, false},
        {"the first moment of 1970", sys_days{1970y / 1 / 1}, true},
        {"a second before 1970", sys_days{1970y / 1 / 1} - 1s, false},
        {"year 202603", sys_days{1970y / 1 / 1} + seconds{6331234567890LL}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoundedItemTime(c.time, now), c.kept ? c.time : std::nullopt) << c.name;
    EXPECT_TRUE(IsWithinItemYears(sys_days{9999y / 12 / 31} + 23h));
    EXPECT_FALSE(IsWithinItemYears(sys_days{10000y / 1 / 1}));
}

} // namespace
