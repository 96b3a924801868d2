/*
 * Checks how a SourceState is kept in its per-source cache file. EncodeSourceState writes the
 * state and source address as JSON, and DecodeSourceState accepts the bytes only when the format,
 * version, source and each field's type and range match. SaveSourceState and LoadSourceState put
 * those bytes in a folder under XDG_CACHE_HOME. Structural faults reject the whole file, while a
 * bad row date or link only empties that value. The folder tests plant links, FIFOs, loose
 * permissions and a full disk, and expect an empty state on load, a failed save and existing files
 * left untouched.
 */
#include "SourceCacheFile.h"

#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using std::chrono::seconds;

const std::string Source = "https://news.example.jp/rss.xml";

// A state with every field set, so that a round trip checks each one. The validators hold a
// control byte and a 0xff byte, and titles mix scripts and emoji. Slots 2 to 5 stay default, and
// row 6 has no date and a link with a raw byte and a blank.
SourceState FullState() {
    SourceState state;
    state.MovedTo = "https://news.example.jp/feed";
    state.MovePublicOnly = true;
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
    (*state.Rows)[1] = {"Apollo 13", "https://news.example.jp/a/2", TimePoint(seconds(8640000))};
    (*state.Rows)[6] = {"R&&D", "http://x/\xff y"};
    return state;
}

// Also round-trips a state with only NotBefore set, so that an absent row set stays absent.
TEST(SourceCacheFile, KeepsEveryFieldByteForByte) {
    const SourceState state = FullState();
    EXPECT_EQ(DecodeSourceState(EncodeSourceState(state, Source), Source), state);
    SourceState noRows;
    noRows.NotBefore = TimePoint(seconds(5));
    EXPECT_EQ(DecodeSourceState(EncodeSourceState(noRows, Source), Source), noRows);
}

// With the movedPublicOnly key removed, decoding sets MovePublicOnly to true, so the result equals
// FullState even though false was encoded.
TEST(SourceCacheFile, AMoveFromAFileThatDidNotJudgeItCountsAsPublicOnly) {
    SourceState state = FullState();
    state.MovePublicOnly = false;
    QByteArray bytes = EncodeSourceState(state, Source);
    ASSERT_TRUE(bytes.contains("\"movedPublicOnly\":false,"));
    bytes.replace("\"movedPublicOnly\":false,", "");
    EXPECT_EQ(DecodeSourceState(bytes, Source), FullState());
}

TEST(SourceCacheFile, RowsWithoutADateReadAsUndated) {
    QByteArray bytes = EncodeSourceState(FullState(), Source);
    // Each replaced string includes its trailing comma so the JSON stays well formed; both rows
    // read back undated and the rest of the file stays valid.
    bytes.replace("\"date\":1700000000,", "").replace("\"date\":8640000,", "");
    SourceState undated = FullState();
    for (CachedRow& row : *undated.Rows)
        row.Date.reset();
    EXPECT_EQ(DecodeSourceState(bytes, Source), undated);
}

// Dates that are too large, negative, fractional or beyond the accepted years clear only that
// row's date; every other field decodes as written.
TEST(SourceCacheFile, DatesOutsideTheItemYearsReadAsUndatedAndKeepTheState) {
    const QByteArray good = EncodeSourceState(FullState(), Source);
    SourceState undatedSecond = FullState();
    (*undatedSecond.Rows)[1].Date.reset();
    for (const char* date : {"6331234567890", "-1", "-1e300", "1e300", "253402300800", "0.5"}) {
        SCOPED_TRACE(date);
        QByteArray bytes = good;
        bytes.replace("\"date\":8640000", QByteArray("\"date\":") + date);
        EXPECT_EQ(DecodeSourceState(bytes, Source), undatedSecond);
    }
}

// Links are stored in base64, so each case swaps the encoding of row 0's link for one of an
// address without a web scheme or host. Decoding keeps the file and the title but empties the
// link.
TEST(SourceCacheFile, LinksThatAreNoWebAddressesReadAsNone) {
    const QByteArray good = EncodeSourceState(FullState(), Source);
    const QByteArray link = QByteArray("https://news.example.jp/a/1").toBase64();
    for (const char* planted : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,x",
                                "/relative", "-flag", "ftp://host/x", "http://"}) {
        SCOPED_TRACE(planted);
        QByteArray bytes = good;
        bytes.replace(link, QByteArray(planted).toBase64());
        const std::optional<SourceState> state = DecodeSourceState(bytes, Source);
        ASSERT_TRUE(state);
        EXPECT_EQ((*state->Rows)[0].Link, "");
        EXPECT_EQ((*state->Rows)[0].Title, (*FullState().Rows)[0].Title);
    }
}

// Every case must decode to nullopt. The cases cover another format name, version or source,
// values of the wrong JSON type, negative, fractional or huge times, bad base64, a row count other
// than seven, a row that is no object, and a file above MaxCacheFileBytes. The final loop refuses
// every truncation of a valid file.
TEST(SourceCacheFile, IgnoresWhatItDidNotWriteForThisSource) {
    const QByteArray good = EncodeSourceState(FullState(), Source);
    // Fails when the pattern is absent, so that no case can pass on unchanged, valid bytes.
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

// Points XDG_CACHE_HOME at a fresh temporary folder for each test, so every path the cache code
// builds lands inside it and is removed afterwards.
class CacheDirectory : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CACHE_HOME", home.path().toUtf8());
    }
    QTemporaryDir home;
};

// The file name depends on the whole source address, so appending "?" gives another path. Listing
// hidden files too shows that the save leaves no temporary file behind.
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

// A title of MaxCacheFileBytes alone would push the file over the cap. The save still succeeds: it
// drops the rows together with the validators and keeps NotBefore, MovedTo and the other fields.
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

TEST_F(CacheDirectory, IsMadeForThisUserAlone) {
    ASSERT_TRUE(SaveSourceState(FullState(), Source));
    struct stat status {};
    ASSERT_EQ(::stat((home.path() + "/marquel").toUtf8().constData(), &status), 0);
    // Masking with 0777 keeps only the permission bits, which must be exactly owner-only.
    EXPECT_EQ(status.st_mode & 0777, 0700u)
        << "neither the group nor others may read, write or enter it";
}

// A folder that is not ours alone holds whatever another user planted: it is neither read nor
// written, and what is there stays as it was.
TEST_F(CacheDirectory, AFolderNotOursAloneIsNotUsed) {
    const std::string folder = home.path().toStdString() + "/marquel";
    const std::string elsewhere = home.path().toStdString() + "/elsewhere";
    // Each case saves normally and then alters the folder. Afterwards a load must give an empty
    // state, a save must fail, and the file must still hold its earlier bytes.
    const struct {
        const char* Name;
        std::function<void()> Plant;
    } cases[] = {
        {"others may write to it",
         [&] {
             ::chmod(folder.c_str(), 0777);
         }},
        {"its group may write to it",
         [&] {
             ::chmod(folder.c_str(), 0770);
         }},
        {"a link to a folder",
         [&] {
             ::rename(folder.c_str(), elsewhere.c_str());
             ::symlink(elsewhere.c_str(), folder.c_str());
         }},
        {"another user's",
         [&] {
             // An ASSERT here returns from the lambda alone, so the loop still reaches the checks
             // after Plant.
             ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (std::string(c.Name) == "another user's" && ::geteuid() != 0)
            continue; // only root can give a folder away
        // Each case starts from a freshly made home, since the previous case left a loosened,
        // moved or linked folder.
        QDir(home.path()).removeRecursively();
        QDir().mkpath(home.path());
        ASSERT_TRUE(SaveSourceState(FullState(), Source));
        // The bytes the file holds before the folder is altered, compared at the end to show that
        // neither load nor save touched them.
        const QByteArray planted = QFile(SourceCachePath(Source)).exists()
                                       ? EncodeSourceState(FullState(), Source)
                                       : QByteArray();
        c.Plant();
        EXPECT_EQ(LoadSourceState(Source), SourceState{});
        EXPECT_FALSE(SaveSourceState(SourceState{}, Source));
        // Opened through the folder path, which in the link case reaches the moved folder through
        // the symlink.
        QFile file(QString::fromStdString(folder) + "/" +
                   QString::fromStdString(SourceCacheName(Source)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), planted) << "left as it was";
    }
}

// Saving over a symlink replaces the link with a regular file and leaves the target's bytes as
// they were. Loading opens neither a link nor a FIFO; a FIFO would block an ordinary read-only
// open while it has no writer.
TEST_F(CacheDirectory, ReadsOnlyRegularFilesAndFollowsNoLink) {
    ASSERT_TRUE(SaveSourceState(FullState(), Source));
    const std::string path = SourceCachePath(Source).toStdString();
    const std::string target = home.path().toStdString() + "/victim";
    QFile::rename(QString::fromStdString(path), QString::fromStdString(target));

    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    EXPECT_EQ(LoadSourceState(Source), SourceState{}) << "a link is not read";
    ASSERT_TRUE(SaveSourceState(SourceState{}, Source));
    EXPECT_EQ(LoadSourceState(Source), SourceState{});
    QFile victim(QString::fromStdString(target));
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), EncodeSourceState(FullState(), Source))
        << "the write replaced the link, not its target";
    EXPECT_FALSE(QFileInfo(SourceCachePath(Source)).isSymLink());

    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(LoadSourceState(Source), SourceState{}) << "a FIFO is not waited on";
}

// Runs in a private mount namespace (tests/support/netns-run), on a small tmpfs filled up.
TEST_F(CacheDirectory, AFullDiskLeavesTheLastFileWhole) {
    if (qEnvironmentVariableIsEmpty("MARQUEL_PRIVATE_NETNS"))
        GTEST_SKIP() << "mounts a tmpfs: only in a private mount namespace";
    ASSERT_EQ(::mount("tmpfs", home.path().toUtf8().constData(), "tmpfs", 0, "size=64k"), 0);
    SourceState small;
    small.NotBefore = TimePoint(seconds(5));
    ASSERT_TRUE(SaveSourceState(small, Source));
    QFile filler(home.path() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // Unbuffered 4096-byte writes go straight to the file system, so the loop stops once the tmpfs
    // has no room left. The next save must then fail, keep the small file whole and leave no
    // temporary file.
    while (filler.write(QByteArray(4096, 'x')) > 0) {
    }
    EXPECT_FALSE(SaveSourceState(FullState(), Source));
    EXPECT_EQ(LoadSourceState(Source), small);
    EXPECT_EQ(QDir(home.path() + "/marquel").entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QString::fromStdString(SourceCacheName(Source))})
        << "nothing half-written is left";

    // The files the user keeps (settings, window state, an export) are written the same way.
    const std::string settings = home.path().toStdString() + "/marquel/marquel.conf";
    std::string why;
    // Freeing the filler's space lets the settings file be written whole first; the disk is then
    // filled again.
    filler.close();
    ASSERT_TRUE(QFile::remove(home.path() + "/filler"));
    ASSERT_TRUE(WriteFileWhole(settings, "[General]\nSource=http://example.jp/\n", why)) << why;
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'x')) > 0) {
    }
    // A 16 KiB write fails with the error text in why, and the settings file keeps its earlier
    // bytes.
    EXPECT_FALSE(WriteFileWhole(settings, std::string(16384, 'y'), why));
    EXPECT_EQ(why, "No space left on device");
    QFile kept(QString::fromStdString(settings));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "[General]\nSource=http://example.jp/\n");
    EXPECT_EQ(QDir(home.path() + "/marquel").entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QString::fromStdString(SourceCacheName(Source)), "marquel.conf"}))
        << "nothing half-written is left";
    filler.close();
    ::umount(home.path().toUtf8().constData());
}

TEST_F(CacheDirectory, AnUnwritableCacheHomeIsNoFailure) {
    // The folder cannot be created under /proc, so the save returns false and the load gives an
    // empty state rather than an error.
    qputenv("XDG_CACHE_HOME", "/proc/marquel-cannot-be-here");
    EXPECT_FALSE(SaveSourceState(FullState(), Source));
    EXPECT_EQ(LoadSourceState(Source), SourceState{});
}

// A settings file kept elsewhere behind a link stays there, with the permissions the user gave it.
TEST_F(CacheDirectory, AWholeWriteGoesThroughALinkAndKeepsThePermissions) {
    const std::string kept = home.path().toStdString() + "/dotfiles.conf";
    const std::string link = home.path().toStdString() + "/marquel.conf";
    std::string why;
    ASSERT_TRUE(WriteFileWhole(kept, "old", why));
    ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
    ASSERT_EQ(::symlink(kept.c_str(), link.c_str()), 0);
    // Writing through the link replaces the target's content, leaves the link a link and keeps the
    // target's 0640 mode. A missing parent folder makes the write fail with the error text in why.
    ASSERT_TRUE(WriteFileWhole(link, "new", why)) << why;
    struct stat status {};
    ASSERT_EQ(::lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(::stat(kept.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    QFile file(QString::fromStdString(kept));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new");
    EXPECT_FALSE(WriteFileWhole(home.path().toStdString() + "/no/such/folder/file", "x", why));
    EXPECT_EQ(why, "No such file or directory");
}

} // namespace
