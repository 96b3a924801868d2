// The desktop's http handler read through TRegistry, and the fake browser started on hostile links.
// The private desktop is set up in main, before GIO first reads the environment.

#include "BrowserCommand.h"
#include "FakeBrowserEnvironment.h"
#include "ProcessStarter.h"
#include "TRegistry.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A function-local static, so the fake desktop is created once, on first use, with the handler
// template "@ %u". main calls this before any test runs.
const FakeBrowserEnvironment& Desktop() {
    static const FakeBrowserEnvironment environment = CreateFakeBrowserEnvironment("@ %u");
    return environment;
}

// Reads the value with the empty name, the key's default, under HKEY_LOCAL_MACHINE.
std::string RegisteredCommand() {
    TRegistry registry;
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKeyReadOnly(std::string(BrowserCommandKey));
    return registry.ReadString("");
}

// Fails when BuildBrowserCommand refuses the link as well as when the start fails. The refusal
// path is what OptionLikeLinkStartsNothing relies on.
bool OpenLink(const std::string& link) {
    const auto commandLine = BuildBrowserCommand(RegisteredCommand(), link);
    return commandLine && StartProcess(*commandLine);
}

TEST(DesktopRegistryTest, ShowsTheHandlerAsQuotedPathAndPlaceholder) {
    EXPECT_EQ(RegisteredCommand(), "\"" + Desktop().Browser.string() + "\" \"%1\"");
}

// A new TRegistry starts on HKEY_CURRENT_USER and shows nothing there. Under HKEY_LOCAL_MACHINE
// only the http command key exists, found whatever the case of its path. Any other value reads as
// empty.
TEST(DesktopRegistryTest, ShowsOnlyTheBrowserCommandKey) {
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKeyReadOnly(std::string(BrowserCommandKey))) << "HKEY_CURRENT_USER";
    registry.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(registry.OpenKeyReadOnly(R"(SOFTWARE\Classes\https\shell\open\command)"));
    ASSERT_TRUE(registry.OpenKeyReadOnly(R"(software\classes\HTTP\Shell\Open\Command)"));
    EXPECT_EQ(registry.ReadString("Other"), "");
}

struct LinkCase {
    const char* Name;
    std::string Link;
    std::string Received; // "@" stands for the private desktop's folder
};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const LinkCase& row, std::ostream* out) {
    *out << row.Name;
}

// The last three rows show the link decoded as Shift_JIS into UTF-8. 82 A0 becomes E3 81 82, and a
// byte with no character, or a lone lead byte at the end, becomes U+FFFD (EF BF BD) instead of
// vanishing.
const LinkCase LinkCases[] = {
    {"Blanks", "http://a.jp/x y  z", "http://a.jp/x y  z"},
    {"Quotes", R"(http://a.jp/"q" 'r' "s)", R"(http://a.jp/"q" 'r' "s)"},
    {"CommandSubstitution", "http://a.jp/$(touch @/pwned)`touch @/pwned`",
     "http://a.jp/$(touch @/pwned)`touch @/pwned`"},
    {"CommandSeparators", "http://a.jp/;touch @/pwned;|touch @/pwned&",
     "http://a.jp/;touch @/pwned;|touch @/pwned&"},
    {"OptionsAfterTheStart", "http://a.jp/ --new-window -private",
     "http://a.jp/ --new-window -private"},
    {"ShiftJisBecomesText", "http://a.jp/\x82\xa0", "http://a.jp/\xe3\x81\x82"},
    {"ByteOfNoCharacterReplacedNotDropped", "\x80-private", "\xef\xbf\xbd-private"},
    {"HalfCharacterAtTheEndReplaced", "http://a.jp/\x82", "http://a.jp/\xef\xbf\xbd"},
};

// Replaces every @ with the desktop root, so the injection rows point at a file the test can look
// for.
std::string Expand(std::string text) {
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        text.replace(at, 1, Desktop().Root.string());
    }
    return text;
}

class HostileLinkTest : public testing::TestWithParam<LinkCase> {};

// The browser must get exactly one argument equal to the link, and none of the shell syntax in it
// may have created the pwned file.
TEST_P(HostileLinkTest, ReachesTheBrowserAsItsOnlyArgument) {
    ASSERT_TRUE(OpenLink(Expand(GetParam().Link)));
    const auto records = TakeBrowserRecords(Desktop().RecordFolder, 1);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].Arguments, std::vector{Expand(GetParam().Received)});
    EXPECT_FALSE(fs::exists(Desktop().Root / "pwned"));
}

INSTANTIATE_TEST_SUITE_P(Links, HostileLinkTest, testing::ValuesIn(LinkCases),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

// The two refused links start nothing. That is why the one record taken afterwards belongs to the
// third link.
TEST(BrowserStartTest, OptionLikeLinkStartsNothing) {
    EXPECT_FALSE(OpenLink("--remote-debugging-port=9222"));
    EXPECT_FALSE(OpenLink("-private"));
    ASSERT_TRUE(OpenLink("http://a.jp/after"));
    const auto records = TakeBrowserRecords(Desktop().RecordFolder, 1);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].Arguments, std::vector<std::string>{"http://a.jp/after"});
}

TEST(BrowserStartTest, EmptyLinkStartsTheBrowserWithoutArguments) {
    ASSERT_TRUE(OpenLink(""));
    const auto records = TakeBrowserRecords(Desktop().RecordFolder, 1);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_TRUE(records[0].Arguments.empty());
}

// Two equal links still give two processes with different pids, and every started child must have
// been reaped.
TEST(BrowserStartTest, TwoStartsTwoProcessesAndNoChildLeft) {
    ASSERT_TRUE(OpenLink("http://a.jp/same"));
    ASSERT_TRUE(OpenLink("http://a.jp/same"));
    const auto records = TakeBrowserRecords(Desktop().RecordFolder, 2);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_NE(records[0].Pid, records[1].Pid);
    EXPECT_EQ(ChildProcessCount(), 0) << "a start left a child (or a zombie) behind";
}

// Neither a missing file nor a folder can be started, and StartProcess just returns false.
TEST(BrowserStartTest, FailedStartIsSilent) {
    EXPECT_FALSE(
        StartProcess("\"" + (Desktop().Root / "no-such-browser").string() + "\"http://a/"));
    EXPECT_FALSE(StartProcess("\"" + Desktop().RecordFolder.string() + "\"http://a/"));
}

} // namespace

int main(int argc, char** argv) {
    // The root is copied before the tests run, so it can be removed once they finish.
    const fs::path root = Desktop().Root;
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    fs::remove_all(root);
    return result;
}
