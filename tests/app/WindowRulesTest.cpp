// The rules of the sources' window without a window: which rows are new, what a row's hint says,
// and where a remembered window goes.

#include "NewHeadlines.h"
#include "RowHints.h"
#include "WindowState.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Keys = NewHeadlines::Keys;

const NewHeadlines::Clock::time_point Start{std::chrono::hours(490000)};

std::vector<bool> Marks(const NewHeadlines& headlines, NewHeadlines::Clock::time_point now) {
    std::vector<bool> marks;
    for (std::size_t row = 0; row < HeadlineRowCount; ++row)
        marks.push_back(headlines.IsNew(row, now));
    return marks;
}

const std::vector<bool> NoMarks(HeadlineRowCount, false);

TEST(NewHeadlines, TheFirstRefreshMarksNothingAndALaterOneOnlyWhatItBrought) {
    NewHeadlines headlines;
    EXPECT_TRUE(headlines.Published({"a", "b", "c", "", "", "", ""}, Start).empty());
    EXPECT_EQ(Marks(headlines, Start), NoMarks);

    // "n" comes on top: it alone is new, and stays marked as it moves down.
    EXPECT_EQ(headlines.Published({"n", "a", "b", "c", "", "", ""}, Start + 1min),
              std::vector<std::size_t>{0});
    EXPECT_EQ(headlines.Published({"m", "n", "a", "b", "c", "", ""}, Start + 2min),
              std::vector<std::size_t>{0});
    EXPECT_EQ(Marks(headlines, Start + 2min),
              (std::vector<bool>{true, true, false, false, false, false, false}));

    // Opening a row clears its mark; ten minutes clear the rest.
    headlines.Opened(1);
    EXPECT_EQ(Marks(headlines, Start + 3min),
              (std::vector<bool>{true, false, false, false, false, false, false}));
    EXPECT_EQ(Marks(headlines, Start + 12min), NoMarks);

    // An item that leaves the rows and comes back is new again; one that was opened is not
    // marked again while it stays.
    headlines.Published({"m", "a", "b", "c", "", "", ""}, Start + 13min);
    EXPECT_EQ(headlines.Published({"m", "n", "a", "b", "c", "", ""}, Start + 14min),
              std::vector<std::size_t>{1});
}

TEST(RowHint, NamesTitleSourceAndAge) {
    const std::chrono::sys_seconds now{std::chrono::seconds(1'800'000'000)};
    const struct {
        const char* name;
        RowFacts row;
        const char* hint;
    } cases[] = {
        {"seconds old", {"T", "Feed", now - 20s, false}, "T\nFeed · just now"},
        {"minutes old and new", {"T", "Feed", now - 5min - 59s, true}, "T\nNew · Feed · 5 min ago"},
        {"hours old", {"T", "Feed", now - 23h, false}, "T\nFeed · 23 h ago"},
        {"dated ahead of the clock", {"T", "Feed", now + 1h, false}, "T\nFeed · just now"},
        {"no date", {"T", "Feed", std::nullopt, false}, "T\nFeed"},
        {"the compiled-in page", {"T", "", std::nullopt, false}, "T"},
        {"no title", {"", "Feed", now, true}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowHint(c.row, now), QString::fromUtf8(c.hint));
    }
    const QString older = AgeText(now - 25h, now);
    EXPECT_FALSE(older.isEmpty());
    EXPECT_FALSE(older.contains(QStringLiteral("ago")));
}

TEST(SourceName, IsTheFeedsTitleElseTheHost) {
    EXPECT_EQ(SourceName("Nachrichten", "https://news.example.de/rss"), "Nachrichten");
    EXPECT_EQ(SourceName("", "https://news.example.de:8443/rss"), "news.example.de");
}

TEST(WindowPlace, GoesWhereItWasWhileTheUserCanReachIt) {
    const WindowPlace layout{QPoint(361, 111), 229};
    const QList<QRect> screens{QRect(0, 0, 1024, 768), QRect(1024, 0, 1280, 1024)};
    const struct {
        const char* name;
        std::optional<WindowPlace> remembered;
        WindowPlace placed;
    } cases[] = {
        {"nothing remembered", std::nullopt, layout},
        {"on the first screen", WindowPlace{QPoint(10, 500), 400}, {QPoint(10, 500), 400}},
        {"on the second screen", WindowPlace{QPoint(2000, 900), 300}, {QPoint(2000, 900), 300}},
        {"partly off the left edge", WindowPlace{QPoint(-100, 20), 300}, {QPoint(-100, 20), 300}},
        {"off every screen", WindowPlace{QPoint(5000, 5000), 300}, {layout.TopLeft, 300}},
        {"title bar above the screens", WindowPlace{QPoint(10, -40), 300}, {layout.TopLeft, 300}},
        {"narrower than the layout", WindowPlace{QPoint(10, 10), 50}, {QPoint(10, 10), 229}},
        {"wider than any screen", WindowPlace{QPoint(0, 10), 90000}, {QPoint(0, 10), 1280}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceOnScreens(c.remembered, layout, 1280, 24, screens), c.placed);
    }
}

TEST(WindowPlace, IsSavedWholeAndDamageReadsAsNone) {
    QTemporaryDir home;
    const QString path = home.path() + QStringLiteral("/marquel/window.json");
    EXPECT_EQ(LoadWindowPlace(path), std::nullopt);
    SaveWindowPlace(path, {QPoint(-20, 700), 480});
    EXPECT_EQ(LoadWindowPlace(path), (WindowPlace{QPoint(-20, 700), 480}));
    for (const char* damaged :
         {"", "{", "[]", "{\"x\":1,\"y\":2}", "{\"x\":1.5,\"y\":2,\"width\":3}",
          "{\"x\":\"1\",\"y\":2,\"width\":3}"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();
        EXPECT_EQ(LoadWindowPlace(path), std::nullopt) << damaged;
    }
    EXPECT_EQ(LoadWindowPlace(home.path()), std::nullopt); // a folder
}

} // namespace
