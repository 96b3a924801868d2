// The desktop's http handler read through TRegistry, and the fake browser started on hostile links
// by the click's own OpenLink.

#include "FakeBrowserEnvironment.h"
#include "OpenLink.h"
#include "ProcessStarter.h"
#include "TRegistry.h"

#include <gtest/gtest.h>

namespace {

const FakeDesktop& PrivateDesktop = RegisterFakeDesktop("@ %u");

const FakeBrowserEnvironment& Desktop() {
    return PrivateDesktop.Folders();
}

std::string RegisteredCommand() {
    TRegistry registry;
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKeyReadOnly(std::string(BrowserCommandKey));
    return registry.ReadString("");
}

TEST(DesktopRegistryTest, ShowsTheHandlerAsQuotedPathAndPlaceholder) {
    EXPECT_EQ(RegisteredCommand(), "\"" + Desktop().Browser.string() + "\" \"%1\"");
}

TEST(DesktopRegistryTest, ShowsOnlyTheBrowserCommandKey) {
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKeyReadOnly(std::string(BrowserCommandKey))) << "HKEY_CURRENT_USER";
    registry.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(registry.OpenKeyReadOnly(R"(SOFTWARE\Classes\https\shell\open\command)"));
    ASSERT_TRUE(registry.OpenKeyReadOnly(R"(software\classes\HTTP\Shell\Open\Command)"));
    EXPECT_EQ(registry.ReadString("Other"), "");
}

class HostileLinkTest : public testing::TestWithParam<LinkCase> {};

const LinkOpener Click{OpenLink, {}};

TEST_P(HostileLinkTest, ReachesTheBrowserAsItsOnlyArgument) {
    ExpectOpenedAsOneArgument(Desktop(), Click, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Links, HostileLinkTest, testing::ValuesIn(HostileLinks),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(BrowserStartTest, OptionLikeLinkStartsNothing) {
    ExpectOptionLikeLinksStartNothing(Desktop(), Click);
}

TEST(BrowserStartTest, EmptyLinkStartsTheBrowserWithoutArguments) {
    ASSERT_TRUE(OpenLink(""));
    const auto records = TakeBrowserRecords(Desktop().RecordFolder, 1);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_TRUE(records[0].Arguments.empty());
}

TEST(BrowserStartTest, TwoStartsTwoProcessesAndNoChildLeft) {
    ASSERT_TRUE(OpenLink("http://a.jp/same"));
    ASSERT_TRUE(OpenLink("http://a.jp/same"));
    const auto records = TakeBrowserRecords(Desktop().RecordFolder, 2);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_NE(records[0].Pid, records[1].Pid);
    EXPECT_EQ(ChildProcessCount(), 0) << "a start left a child (or a zombie) behind";
}

// Feed links of 500 bytes and more are common; the registered command line holds 511.
TEST(BrowserStartTest, LinkTooLongForTheCommandLineOpensTheDesktopsWay) {
    const std::string link = "http://a.jp/" + std::string(1988, 'x');
    ASSERT_EQ(link.size(), 2000U);
    ASSERT_TRUE(OpenLink(link));
    const auto records = TakeBrowserRecords(Desktop().RecordFolder, 1);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].Arguments, std::vector{link});
    EXPECT_EQ(ChildProcessCount(), 0);
}

TEST(BrowserStartTest, FailedStartIsSilent) {
    EXPECT_FALSE(
        StartProcess("\"" + (Desktop().Root / "no-such-browser").string() + "\"http://a/"));
    EXPECT_FALSE(StartProcess("\"" + Desktop().RecordFolder.string() + "\"http://a/"));
}

} // namespace
