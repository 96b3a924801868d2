#include "SettingsFile.h"

#include "SourceChoice.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

TEST(SettingsRewrite, AFolderInTheFilesPlaceIsAnError) {
    QTemporaryDir directory;
    EXPECT_FALSE(SaveFeedSetup(directory.path(), {{"http://a.jp/"}, 1, false}).isEmpty());
}

} // namespace
