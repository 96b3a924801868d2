#include "SettingsFile.h"

#include "SourceChoice.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

struct RewriteCase {
    const char* name;
    const char* before;
    const char* after; // with Source set to "new"
};

const RewriteCase RewriteCases[] = {
    {"an empty file", "", "[General]\nSource=new\n"},
    {"other keys, groups, comments and quoting kept",
     "; mine\n[General]\nOther=\"a,b\"\nSource=old\n\n[Window]\nSource=theirs\n",
     "; mine\n[General]\nOther=\"a,b\"\nSource=new\n\n[Window]\nSource=theirs\n"},
    {"keys before any group are General's", "Source = old\nX=1", "Source=new\nX=1\n"},
    {"a General group without the key", "[General]\nX=1\n", "[General]\nSource=new\nX=1\n"},
    {"no General group", "[Window]\nX=1\n", "[General]\nSource=new\n[Window]\nX=1\n"},
    {"a later General group", "[Window]\nX=1\n[General]\nY=2\n",
     "[Window]\nX=1\n[General]\nSource=new\nY=2\n"},
    {"repeats dropped", "[General]\nSource=a\nY=2\nSource=b\n", "[General]\nSource=new\nY=2\n"},
    {"a continued value dropped whole", "[General]\nSource=a, \\\n  b\nY=2\n",
     "[General]\nSource=new\nY=2\n"},
    {"a key that only begins alike", "[General]\nSources=a\n",
     "[General]\nSource=new\nSources=a\n"},
};

TEST(SettingsRewrite, ChangesOnlyTheKey) {
    for (const RewriteCase& c : RewriteCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithGeneralValue(c.before, QStringLiteral("Source"), QStringLiteral("new")),
                  QByteArray(c.after));
    }
}

TEST(SettingsRewrite, SavedSourcesReadBackAsTheyWere) {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("sub/marquel.conf"));
    const std::vector<std::string> sources = {"http://a.jp/", "https://b.jp/f?x=1,2;y",
                                              "http://c.jp/#top", "http://d.jp/a%20b"};
    ASSERT_EQ(SaveFeedSetup(path, {sources, 5, true}), QString());
    StartChoice choice = ReadSettingsFile(path);
    EXPECT_EQ(choice.What, StartChoice::Action::Run) << choice.Text;
    EXPECT_EQ(choice.Sources, sources);
    EXPECT_EQ(choice.IntervalMinutes, 5);
    EXPECT_TRUE(choice.Notify);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("[Window]\nWidth=300\n");
    file.close();
    ASSERT_EQ(SaveFeedSetup(path, {{"http://e.jp/"}, 1, false}), QString());
    choice = ReadSettingsFile(path);
    EXPECT_EQ(choice.Sources, std::vector<std::string>{"http://e.jp/"});
    EXPECT_FALSE(choice.Notify);
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("Window/Width").toInt(), 300);
}

// An import into a file that an editor began with a byte-order mark keeps its Interval and Notify,
// and the mark stays first.
TEST(SettingsRewrite, AFileWithAByteOrderMarkIsReadAndKeepsItsMark) {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("marquel.conf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF[General]\nSource=http://a.jp/\nInterval=7\nNotify=true\n");
    file.close();
    StartChoice choice = ReadSettingsFile(path);
    ASSERT_EQ(choice.What, StartChoice::Action::Run) << choice.Text;
    EXPECT_EQ(choice.IntervalMinutes, 7);
    ASSERT_EQ(SaveFeedSetup(path, {{"http://b.jp/"}, 7, true}), QString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              "\xEF\xBB\xBF[General]\nSource=http://b.jp/\nInterval=7\nNotify=true\n");
}

// Runs in a private mount namespace (tests/support/netns-run), on a small tmpfs filled up: the
// file stays as it was and the failure says why.
TEST(SettingsRewrite, AFullDiskIsToldAndLeavesTheFileWhole) {
    if (qEnvironmentVariableIsEmpty("MARQUEL_PRIVATE_NETNS"))
        GTEST_SKIP() << "mounts a tmpfs: only in a private mount namespace";
    QTemporaryDir directory;
    const QByteArray folder = QFile::encodeName(directory.path());
    ASSERT_EQ(::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k"), 0);
    const QString path = directory.filePath(QStringLiteral("marquel.conf"));
    ASSERT_EQ(SaveFeedSetup(path, {{"http://a.jp/"}, 3, false}), QString());
    QFile filler(directory.filePath(QStringLiteral("filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'x')) > 0) {
    }
    std::vector<std::string> many(16);
    for (std::size_t n = 0; n < many.size(); ++n)
        many[n] = "http://example.jp/" + std::string(1000, 'a') + std::to_string(n);
    EXPECT_EQ(SaveFeedSetup(path, {many, 5, true}),
              path + QStringLiteral(" cannot be written: No space left on device"));
    const StartChoice choice = ReadSettingsFile(path);
    EXPECT_EQ(choice.Sources, std::vector<std::string>{"http://a.jp/"});
    EXPECT_EQ(choice.IntervalMinutes, 3);
    filler.close();
    ::umount(folder.constData());
}

TEST(SettingsRewrite, AFolderInTheFilesPlaceIsAnError) {
    QTemporaryDir directory;
    EXPECT_FALSE(SaveFeedSetup(directory.path(), {{"http://a.jp/"}, 1, false}).isEmpty());
}

} // namespace
