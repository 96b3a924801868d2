/*
 * Checks ParseItemDate against RFC 822 and RFC 3339 feed dates; a fixture sets TZ to Europe/Berlin
 * for each test and restores the previous value afterwards.
 */
#include "ItemDate.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

struct DateCase {
    const char* text;
    ItemTime moment;
};

constexpr sys_seconds At(year_month_day day, hours hour, minutes minute, seconds second = 0s) {
    return sys_days{day} + hour + minute + second;
}

// The machine's own zone must not change any answer.
class ItemDateTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedZone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C library reread TZ; Berlin is away from UTC, so a parse that fell back
        // on local time would give different moments.
        tzset();
    }
    void TearDown() override {
        // A null savedZone means TZ was unset before, so it is removed rather than set to an empty
        // value.
        if (savedZone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", savedZone);
        tzset();
    }
    QByteArray savedZone;
};

TEST_F(ItemDateTest, ReadsRfc822AndRfc3339InEveryZone) {
    // The cases show that a missing zone reads as UTC, EST and PDT shift by five and seven hours,
    // and a two-digit year 26 means 2026. Lower case and surrounding whitespace are accepted,
    // fractions of a second are dropped, and a bare date is midnight UTC. Moments before 1970, a
    // 25-hour offset and trailing text give no date.
    const sys_seconds noon = At(2026y / 12 / 12, 12h, 0min);
    const DateCase cases[] = {
        {"Sat, 12 Dec 2026 21:00:00 +0900", noon},
        {"Sat, 12 Dec 2026 12:00:00 GMT", noon},
        {"Sat, 12 Dec 2026 12:00:00 UT", noon},
        {"Sat, 12 Dec 2026 07:00:00 EST", noon},
        {"Sat, 12 Dec 2026 05:00:00 PDT", noon},
        {"Sat, 12 Dec 2026 11:00:00 -0100", noon},
        {"12 Dec 2026 12:00 +0000", noon},
        {"Sat, 12 Dec 26 12:00:00 GMT", noon},
        {"Mon, 12 Dec 2026 12:00:00 GMT", noon}, // a wrong day name, as feeds have them
        {"sat, 12 dec 2026 12:00:00 gmt", noon},
        {"Sat, 12 Dec 2026 12:00:00", noon},
        {"Sun, 1 Mar 1998 00:00:00 +0000", At(1998y / 3 / 1, 0h, 0min)},
        {"  Sat, 12 Dec 2026 12:00:00 GMT\n", noon},
        {"2026-12-12T21:00:00+09:00", noon},
        {"2026-12-12T12:00:00Z", noon},
        {"2026-12-12T12:00:00.750Z", noon},
        {"2026-12-12T06:30:00-05:30", noon},
        {"2026-12-12t12:00:00z", noon},
        {"2026-12-12T12:00Z", noon},
        {"2026-12-12T12:00:00", noon},
        {"2026-12-12", At(2026y / 12 / 12, 0h, 0min)},
        {"2026-03-29T02:30:00", At(2026y / 3 / 29, 2h, 30min)}, // Berlin's clocks skip it
        {"9999-12-31T23:59:59Z", At(9999y / 12 / 31, 23h, 59min, 59s)},
        {"1970-01-01T00:00:00Z", At(1970y / 1 / 1, 0h, 0min)},
        {"1969-12-31T23:59:59Z", std::nullopt},
        {"Sat, 12 Dec 202603 12:00:00 GMT", std::nullopt},
        {"Fri, 31 Dec 1965 12:00:00 GMT", std::nullopt},
        {"", std::nullopt},
        {"yesterday", std::nullopt},
        {"12", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-12-12T25:00:00Z", std::nullopt},
        {"Sat, 32 Dec 2026 12:00:00 GMT", std::nullopt},
        {"Sat, 12 Dec 2026 12:00:00 +2500", std::nullopt},
        {"Sat, 12 Dec 2026 12:00:00 GMT                                                     x",
         std::nullopt},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseItemDate(QString::fromUtf8(c.text)), c.moment);
    }
}

} // namespace
