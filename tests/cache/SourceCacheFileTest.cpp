#include "SourceCacheFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using std::chrono::seconds;

const std::string Source = "https://news.example.jp/rss.xml";

SourceState FullState() {
    SourceState state;
    state.MovedTo = "https://news.example.jp/feed";
    state.FeedUrl = "https://news.example.jp/atom";
    state.FeedNamedAt = TimePoint(seconds(1700000000));
    state.FeedPublicOnly = true;
    state.Validators = {"W/\"\x01\xff quoted\"", "Tue, 14 Nov 2023 22:13:20 GMT"};
    state.FreshUntil = TimePoint(seconds(1700000600));
    state.NotBefore = TimePoint(seconds(1700000060));
    state.BackOff = seconds(240);
    state.Title = "Nachrichten \u00fcber \u0395\u03bb\u03bb\u03ac\u03b4\u03b1";
    state.Rows.emplace();
    (*state.Rows)[0] = {"株価が反発 \xf0\x9f\x93\x88", "https://news.example.jp/a/1",
                        TimePoint(seconds(1700000000))};
    (*state.Rows)[1] = {"Apollo 11", "https://news.example.jp/a/2", TimePoint(seconds(-14182940))};
    (*state.Rows)[6] = {"R&&D", std::string("http://x/\xff\0y", 12)};
    return state;
}

TEST(SourceCacheFile, KeepsEveryFieldByteForByte) {
    const SourceState state = FullState();
    EXPECT_EQ(DecodeSourceState(EncodeSourceState(state, Source), Source), state);
    SourceState noRows;
    noRows.NotBefore = TimePoint(seconds(5));
    EXPECT_EQ(DecodeSourceState(EncodeSourceState(noRows, Source), Source), noRows);
}

TEST(SourceCacheFile, RowsWithoutADateReadAsUndated) {
    QByteArray bytes = EncodeSourceState(FullState(), Source);
    bytes.replace("\"date\":1700000000,", "").replace("\"date\":-14182940,", "");
    SourceState undated = FullState();
    for (CachedRow& row : *undated.Rows)
        row.Date.reset();
    EXPECT_EQ(DecodeSourceState(bytes, Source), undated);
}

TEST(SourceCacheFile, IgnoresWhatItDidNotWriteForThisSource) {
    const QByteArray good = EncodeSourceState(FullState(), Source);
    const auto replaced = [&](const char* from, const char* to) {
        QByteArray bytes = good;
        EXPECT_TRUE(bytes.contains(from)) << from;
        return bytes.replace(from, to);
    };
    struct Case {
        const char* Name;
        QByteArray Bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"garbage", "\x89PNG\r\n\x1a\n"},
        {"JSON of another kind", "[1,2,3]"},
        {"another version", replaced("\"version\":1", "\"version\":2")},
        {"another format", replaced("marquel source cache", "marquel source cachf")},
        {"another source", EncodeSourceState(FullState(), Source + "?")},
        {"a time of the wrong kind", replaced("\"backOff\":240", "\"backOff\":\"240\"")},
        {"a flag of the wrong kind", replaced("\"feedPublicOnly\":true", "\"feedPublicOnly\":1")},
        {"a negative time", replaced("\"backOff\":240", "\"backOff\":-240")},
        {"a fractional time", replaced("\"backOff\":240", "\"backOff\":240.5")},
        {"a date of the wrong kind", replaced("\"date\":1700000000", "\"date\":\"today\"")},
        {"a date beyond any clock", replaced("\"date\":-14182940", "\"date\":-1e300")},
        {"a time beyond any clock", replaced("\"backOff\":240", "\"backOff\":1e300")},
        {"bytes that are not base64", replaced("\"etag\":\"", "\"etag\":\"*")},
        {"six rows", replaced("{\"link\":\"\",\"title\":\"\"},", "")},
        {"a row that is no object", replaced("{\"link\":\"\",\"title\":\"\"},", "7,")},
        {"rows that are no array", replaced("\"rows\":[", "\"rows\":{\"a\":[")},
        {"oversized", good + QByteArray(MaxCacheFileBytes, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DecodeSourceState(c.Bytes, Source), std::nullopt);
    }
    for (qsizetype length = 0; length < good.size(); ++length)
        ASSERT_EQ(DecodeSourceState(good.left(length), Source), std::nullopt) << length;
}

class CacheDirectory : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CACHE_HOME", home.path().toUtf8());
    }
    QTemporaryDir home;
};

TEST_F(CacheDirectory, SavesAtomicallyUnderTheCacheHomeAndLoadsBack) {
    EXPECT_TRUE(SourceCachePath(Source).startsWith(home.path() + "/marquel/"));
    EXPECT_NE(SourceCachePath(Source), SourceCachePath(Source + "?"));
    EXPECT_EQ(LoadSourceState(Source), SourceState{}) << "no file: an empty state";
    ASSERT_TRUE(SaveSourceState(FullState(), Source));
    EXPECT_EQ(LoadSourceState(Source), FullState());
    EXPECT_EQ(QDir(home.path() + "/marquel").entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(SourceCachePath(Source)).fileName()})
        << "nothing else is written";
}

TEST_F(CacheDirectory, RowsThatWouldPassTheCapAreNotStoredNorTheirValidators) {
    SourceState state = FullState();
    (*state.Rows)[3].Title = std::string(MaxCacheFileBytes, 'x');
    ASSERT_TRUE(SaveSourceState(state, Source));
    const SourceState loaded = LoadSourceState(Source);
    EXPECT_FALSE(loaded.Rows);
    EXPECT_EQ(loaded.Validators, AnswerValidators{});
    EXPECT_EQ(loaded.NotBefore, state.NotBefore);
    EXPECT_EQ(loaded.MovedTo, state.MovedTo);
}

TEST_F(CacheDirectory, AnUnwritableCacheHomeIsNoFailure) {
    qputenv("XDG_CACHE_HOME", "/proc/marquel-cannot-be-here");
    EXPECT_FALSE(SaveSourceState(FullState(), Source));
    EXPECT_EQ(LoadSourceState(Source), SourceState{});
}

} // namespace
