#include "SourceChoice.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Action = StartChoice::Action;

class SourceChoiceTest : public ::testing::Test {
protected:
    // The settings file with these lines; no file at all for nullptr.
    QString Settings(const char* lines) {
        const QString path = directory.filePath(QStringLiteral("marquel.conf"));
        QFile::remove(path);
        if (lines != nullptr) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(lines);
        }
        return path;
    }

    QTemporaryDir directory;
};

struct ChoiceCase {
    const char* name;
    QStringList arguments; // after the program's name
    const char* settings;  // lines of the settings file, nullptr for none
    Action action;
    std::vector<std::string> sources; // for Run
};

// count --source options, or count addresses for a Source list.
QStringList ManySourceOptions(int count) {
    QStringList arguments;
    for (int n = 1; n <= count; ++n)
        arguments << QStringLiteral("--source") << QStringLiteral("http://a.jp/%1").arg(n);
    return arguments;
}

std::string SourceList(int count) {
    std::string list = "[General]\nSource=";
    for (int n = 1; n <= count; ++n)
        list += (n > 1 ? ", http://a.jp/" : "http://a.jp/") + std::to_string(n);
    return list + "\n";
}

std::vector<std::string> ManySources(int count) {
    std::vector<std::string> sources;
    for (int n = 1; n <= count; ++n)
        sources.push_back("http://a.jp/" + std::to_string(n));
    return sources;
}

TEST_F(SourceChoiceTest, CommandLineWinsOverTheSettingsFile) {
    const char* valid = "[General]\nSource=http://file.example.jp/rss\n";
    const char* invalid = "[General]\nSource=ftp://file.example.jp/rss\n";
    const std::string sixteen = SourceList(16);
    const std::string seventeen = SourceList(17);
    const std::string overLarge =
        std::string(valid) + ";" + std::string(1 << 20, 'x') + "\n"; // a comment past 1 MiB
    const ChoiceCase cases[] = {
        {"nothing set", {}, nullptr, Action::Run, {}},
        {"a file without Source", {}, "[General]\nOther=1\n", Action::Run, {}},
        {"an empty Source", {}, "[General]\nSource=\n", Action::Run, {}},
        {"the file", {}, valid, Action::Run, {"http://file.example.jp/rss"}},
        {"the file after a byte-order mark",
         {},
         "\xEF\xBB\xBF[General]\nSource=http://file.example.jp/rss\n",
         Action::Run,
         {"http://file.example.jp/rss"}},
        {"another group after the mark stays another",
         {},
         "\xEF\xBB\xBF[Window]\nSource=http://w.jp/\n[General]\nSource=http://g.jp/\n",
         Action::Run,
         {"http://g.jp/"}},
        {"a file over 1 MiB", {}, overLarge.c_str(), Action::FailStart, {}},
        {"a quoted Source with a comma and a semicolon",
         {},
         "[General]\nSource=\"https://a.jp/f?x=1,2;y\"\n",
         Action::Run,
         {"https://a.jp/f?x=1,2;y"}},
        {"a Source list in the user's order, quoted and not, a trailing comma",
         {},
         "[General]\nSource=http://b.jp/, \"https://a.jp/f?x=1,2;y\" ,http://c.jp/ ,\n",
         Action::Run,
         {"http://b.jp/", "https://a.jp/f?x=1,2;y", "http://c.jp/"}},
        {"an address twice in the file counts once",
         {},
         "[General]\nSource=http://a.jp/, http://b.jp/, http://a.jp/\n",
         Action::Run,
         {"http://a.jp/", "http://b.jp/"}},
        {"the command line over the file",
         {"--source", "https://cli.example.jp/atom"},
         valid,
         Action::Run,
         {"https://cli.example.jp/atom"}},
        {"the command line over an invalid file",
         {"--source=http://cli.example.jp/"},
         invalid,
         Action::Run,
         {"http://cli.example.jp/"}},
        {"every --source in order, a repeat once",
         {"--source", "http://a.jp/2", "--source", "http://a.jp/1", "--source=http://a.jp/2"},
         valid,
         Action::Run,
         {"http://a.jp/2", "http://a.jp/1"}},
        {"as many sources as allowed", ManySourceOptions(16), nullptr, Action::Run,
         ManySources(16)},
        {"as many in the file", {}, sixteen.c_str(), Action::Run, ManySources(16)},
        {"repeats do not count against the limit",
         ManySourceOptions(16) + QStringList{"--source", "http://a.jp/1"}, nullptr, Action::Run,
         ManySources(16)},
        {"one source too many", ManySourceOptions(17), nullptr, Action::Refuse, {}},
        {"one too many in the file", {}, seventeen.c_str(), Action::FailStart, {}},
        {"one bad source among good ones",
         {"--source", "http://a.jp/", "--source", "a.jp/rss"},
         nullptr,
         Action::Refuse,
         {}},
        {"an unquoted comma in a file's address",
         {},
         "[General]\nSource=http://a.jp/f?x=1,2\n",
         Action::FailStart,
         {}},
        {"non-ASCII in the address",
         {"--source", "http://例え.jp/フィード"},
         nullptr,
         Action::Run,
         {"http://xn--r8jz45g.jp/%E3%83%95%E3%82%A3%E3%83%BC%E3%83%89"}},
        {"an invalid file", {}, invalid, Action::FailStart, {}},
        {"a relative Source in the file",
         {},
         "[General]\nSource=/rss.xml\n",
         Action::FailStart,
         {}},
        {"another scheme", {"--source", "file:///etc/passwd"}, valid, Action::Refuse, {}},
        {"a relative address", {"--source", "news.example.jp/rss"}, nullptr, Action::Refuse, {}},
        {"no value", {"--source"}, nullptr, Action::Refuse, {}},
        {"an unknown option", {"--verbose"}, valid, Action::Refuse, {}},
        {"a stray argument", {"http://a.jp/"}, nullptr, Action::Refuse, {}},
        {"help over everything else", {"--source", "ftp://x", "-h"}, invalid, Action::Print, {}},
        {"version", {"--version"}, invalid, Action::Print, {}},
        {"an Interval out of bounds",
         {},
         "[General]\nSource=http://a.jp/\nInterval=0\n",
         Action::FailStart,
         {}},
        {"an Interval that is no number",
         {},
         "[General]\nSource=http://a.jp/\nInterval=5m\n",
         Action::FailStart,
         {}},
        {"an Interval without sources is not read", {}, "[General]\nInterval=0\n", Action::Run, {}},
        {"an Interval in bounds",
         {},
         "[General]\nSource=http://a.jp/\nInterval=1440\n",
         Action::Run,
         {"http://a.jp/"}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StartChoice choice =
            ChooseStart(QStringList{"marquel"} + c.arguments, Settings(c.settings));
        EXPECT_EQ(choice.What, c.action) << choice.Text;
        EXPECT_EQ(choice.Sources, c.sources);
        if (c.action == Action::Refuse) {
            EXPECT_EQ(choice.Text.rfind("marquel: ", 0), 0u) << choice.Text;
            EXPECT_EQ(choice.Text.find('\n'), choice.Text.size() - 1) << choice.Text;
        }
    }
}

TEST_F(SourceChoiceTest, MessagesNameTheProblem) {
    EXPECT_EQ(ChooseStart({"marquel", "--source", "ftp://x.jp/"}, Settings(nullptr)).Text,
              "marquel: --source needs an absolute http or https URL, not 'ftp://x.jp/'.\n");
    EXPECT_EQ(ChooseStart({"marquel", "--frobnicate"}, Settings(nullptr)).Text,
              "marquel: Unknown option 'frobnicate'.\n");
    const QString file = Settings("[General]\nSource=gopher://x.jp/\n");
    EXPECT_EQ(ChooseStart({"marquel"}, file).Text, "The Source \"gopher://x.jp/\" in " +
                                                       file.toStdString() +
                                                       " is not an absolute http or https URL");
    EXPECT_EQ(ChooseStart(QStringList{"marquel"} + ManySourceOptions(17), Settings(nullptr)).Text,
              "marquel: At most 16 sources can be set, not 17.\n");
    const QString tooMany = Settings(SourceList(17).c_str());
    EXPECT_EQ(ChooseStart({"marquel"}, tooMany).Text,
              "The Source in " + tooMany.toStdString() +
                  " names 17 addresses; at most 16 can be set");
    const QString unquoted = Settings("[General]\nSource=http://a.jp/f?x=1,2\n");
    EXPECT_EQ(ChooseStart({"marquel"}, unquoted).Text,
              "The Source \"2\" in " + unquoted.toStdString() +
                  " is not an absolute http or https URL (an address that holds a comma is "
                  "written in double quotes)");
}

// A FIFO would block the start in open() until some writer came; a folder or device is no file.
TEST_F(SourceChoiceTest, ASettingsFileThatIsNoRegularFileFailsTheStart) {
    const QString fifo = directory.filePath(QStringLiteral("fifo.conf"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString link = directory.filePath(QStringLiteral("link.conf"));
    ASSERT_TRUE(QFile::link(Settings("[General]\nSource=http://a.jp/\n"), link));
    const struct {
        QString file;
        Action action;
        std::string text;
    } cases[] = {
        {fifo, Action::FailStart,
         "The settings file " + fifo.toStdString() + " is a FIFO (named pipe), not a regular file"},
        {directory.path(), Action::FailStart,
         "The settings file " + directory.path().toStdString() +
             " is a folder, not a regular file"},
        {QStringLiteral("/dev/zero"), Action::FailStart,
         "The settings file /dev/zero is a device, not a regular file"},
        {link, Action::Run, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const StartChoice choice = ChooseStart({"marquel"}, c.file);
        EXPECT_EQ(choice.What, c.action);
        EXPECT_EQ(choice.Text, c.text);
    }
}

// A newline in a value would split the one line of a refusal; an ESC would reach the terminal.
TEST_F(SourceChoiceTest, EchoedValuesHaveTheirControlCharactersEscaped) {
    const struct {
        QString value;
        std::string shown;
    } cases[] = {
        {QStringLiteral("ftp://x\ny"), "ftp://x\\ny"},
        {QStringLiteral("\x1b]0;title\x07\x1b[2J"), "\\x1b]0;title\\x07\\x1b[2J"},
        {QStringLiteral("a\tb\rc\x7f"), "a\\tb\\rc\\x7f"},
        {QString::fromUtf16(u"x\u0085y\u2028z"), "x\\x85y\\u2028z"},
        {QStringLiteral("日本"), "日本"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(ChooseStart({"marquel", "--source", c.value}, Settings(nullptr)).Text,
                  "marquel: --source needs an absolute http or https URL, not '" + c.shown +
                      "'.\n");
    }
    EXPECT_EQ(ChooseStart({"marquel", "--bo\x1bgus"}, Settings(nullptr)).Text,
              "marquel: Unknown option 'bo\\x1bgus'.\n");
    EXPECT_EQ(ChooseStart({"marquel", "str\nay"}, Settings(nullptr)).Text,
              "marquel: Unexpected argument 'str\\nay'.\n");
    const QString file = Settings("[General]\nSource=\"gopher://x\\ty\"\n");
    EXPECT_EQ(ChooseStart({"marquel"}, file).Text, "The Source \"gopher://x\\ty\" in " +
                                                       file.toStdString() +
                                                       " is not an absolute http or https URL");
}

TEST_F(SourceChoiceTest, HelpShowsBothWaysAndVersionTheProjectVersion) {
    const std::string help = ChooseStart({"marquel", "--help"}, Settings(nullptr)).Text;
    for (const char* part :
         {"Usage: marquel [--source URL]...", "--source <URL>", "--version",
          "marquel --source https://", "--source https://tech.example.jp/atom", "up to 16",
          "[General]", "Source=https://", ", \"https://local.example.jp/feed?area=1,2\"",
          "marquel.conf", "the command line wins", "/marquel/, one file per source",
          "deleting it is always safe"})
        EXPECT_NE(help.find(part), std::string::npos) << part << " missing from\n" << help;
    EXPECT_EQ(ChooseStart({"marquel", "-v"}, Settings(nullptr)).Text,
              "marquel " MARQUEL_VERSION "\n");
}

TEST(SettingsFilePath, FollowsXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/some-config");
    EXPECT_EQ(SettingsFilePath(), QStringLiteral("/tmp/some-config/marquel/marquel.conf"));
    qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace

namespace {

TEST_F(SourceChoiceTest, OpmlOnTheCommandLine) {
    const QString opml = directory.filePath(QStringLiteral("subscriptions.opml"));
    QFile file(opml);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<opml version=\"1.0\"><body><outline xmlUrl=\"http://a.jp/1\"/>"
               "<outline xmlUrl=\"http://a.jp/2\"/></body></opml>");
    file.close();
    const QString settings = Settings("[General]\nSource=http://file.jp/\nInterval=7\n");

    const StartChoice imported = ChooseStart({"marquel", "--import-opml", opml}, settings);
    EXPECT_EQ(imported.What, Action::Run) << imported.Text;
    EXPECT_TRUE(imported.ImportedOpml);
    EXPECT_EQ(imported.Sources, (std::vector<std::string>{"http://a.jp/1", "http://a.jp/2"}));
    EXPECT_EQ(imported.IntervalMinutes, 7);

    const StartChoice exported = ChooseStart({"marquel", "--export-opml"}, settings);
    EXPECT_EQ(exported.What, Action::Print);
    EXPECT_NE(exported.Text.find("xmlUrl=\"http://file.jp/\""), std::string::npos) << exported.Text;

    const struct {
        const char* name;
        QStringList arguments;
    } refusals[] = {
        {"import with --source", {"--import-opml", opml, "--source", "http://a.jp/"}},
        {"import of a missing file", {"--import-opml", opml + "x"}},
        {"import of a folder", {"--import-opml", directory.path()}},
        {"import of the settings file", {"--import-opml", settings}},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        const StartChoice choice = ChooseStart(QStringList{"marquel"} + c.arguments, settings);
        EXPECT_EQ(choice.What, Action::Refuse) << choice.Text;
    }
    EXPECT_EQ(ChooseStart({"marquel", "--export-opml"}, Settings(nullptr)).What, Action::Refuse);
}

// A password given with --source is taken with a warning; an export never writes one and says so.
TEST_F(SourceChoiceTest, APasswordOnTheCommandLineIsTakenAndNeverExported) {
    const QStringList withLogin = {"marquel", "--source", "https://me:secret@a.jp/feed"};
    const StartChoice run = ChooseStart(withLogin, Settings(nullptr));
    EXPECT_EQ(run.What, Action::Run);
    EXPECT_EQ(run.Sources, std::vector<std::string>{"https://me:secret@a.jp/feed"});
    EXPECT_NE(run.Warning.find("~/.netrc"), std::string::npos) << run.Warning;
    EXPECT_EQ(ChooseStart({"marquel", "--source", "https://a.jp/"}, Settings(nullptr)).Warning, "");

    const StartChoice exported = ChooseStart(withLogin + QStringList{"--export-opml"}, {});
    EXPECT_EQ(exported.What, Action::Print);
    EXPECT_EQ(exported.Text.find("secret"), std::string::npos) << exported.Text;
    EXPECT_NE(exported.Text.find("xmlUrl=\"https://me@a.jp/feed\""), std::string::npos);
    EXPECT_NE(exported.Warning.find("passwords are left out"), std::string::npos)
        << exported.Warning;
    const StartChoice fromFile = ChooseStart(
        {"marquel", "--export-opml"}, Settings("[General]\nSource=https://me:secret@a.jp/feed\n"));
    EXPECT_EQ(fromFile.Text.find("secret"), std::string::npos) << fromFile.Text;
    EXPECT_NE(fromFile.Warning.find("passwords are left out"), std::string::npos);
}

// The audit's file: an admin address on this machine among the feeds is left out and named.
TEST_F(SourceChoiceTest, AnImportedFileBringsNoAddressOnThisMachineOrAPrivateNetwork) {
    const QString opml = directory.filePath(QStringLiteral("subscriptions.opml"));
    const auto write = [&opml](const char* outlines) {
        QFile file(opml);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<opml version=\"2.0\"><body>") + outlines + "</body></opml>");
    };
    write("<outline xmlUrl=\"http://127.0.0.1:8701/admin/reboot?confirm=1\"/>"
          "<outline xmlUrl=\"http://a.jp/1\"/>");
    const StartChoice imported = ChooseStart({"marquel", "--import-opml", opml}, {});
    EXPECT_EQ(imported.What, Action::Run);
    EXPECT_EQ(imported.Sources, std::vector<std::string>{"http://a.jp/1"});
    EXPECT_NE(imported.Text.find("private network left out "
                                 "(http://127.0.0.1:8701/admin/reboot?confirm=1)"),
              std::string::npos)
        << imported.Text;

    write("<outline xmlUrl=\"http://localhost/feed\"/>");
    const StartChoice none = ChooseStart({"marquel", "--import-opml", opml}, {});
    EXPECT_EQ(none.What, Action::Refuse);
    EXPECT_NE(none.Text.find("http://localhost/feed"), std::string::npos) << none.Text;
    EXPECT_EQ(ChooseStart({"marquel", "--source", "http://localhost/feed"}, {}).Sources,
              std::vector<std::string>{"http://localhost/feed"})
        << "an address the user typed is taken";
}

} // namespace
