// A desktop whose http handler takes more than a program and the link (or that has none) shows no
// browser command in the registry; such a handler is started the desktop's own way, the link its
// one argument after the handler's own. MARQUEL_TEST_HANDLER_EXEC is the handler's Exec line
// ("@" for the fake browser), empty for no handler (MARQUEL_TEST_HAS_HANDLER 0);
// MARQUEL_TEST_HANDLER_OPTION the argument that the line puts before the link, empty for none.

#include "BrowserCommand.h"
#include "FakeBrowserEnvironment.h"
#include "TRegistry.h"
#include "XdgHttpHandler.h"

#include <gtest/gtest.h>

namespace {

const std::string HandlerExec = MARQUEL_TEST_HANDLER_EXEC;

const FakeDesktop& PrivateDesktop =
    RegisterFakeDesktop(HandlerExec.empty() ? std::nullopt : std::optional(HandlerExec));

TEST(UnservedDesktopTest, ShowsNoKeySoTheRegistryNamesNoBrowser) {
    TRegistry registry;
    registry.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(registry.OpenKeyReadOnly(std::string(BrowserCommandKey)));
    const std::string registered = registry.ReadString("");
    EXPECT_EQ(registered, "");
    EXPECT_EQ(BuildBrowserCommand(registered, "http://a.jp/"), std::nullopt);
}

#if !MARQUEL_TEST_HAS_HANDLER

TEST(UnservedDesktopTest, WithoutAHandlerNothingStarts) {
    EXPECT_FALSE(OpenInDesktopHttpHandler("http://a.jp/"));
    EXPECT_FALSE(OpenInDesktopHttpHandler(""));
}

#else

const FakeBrowserEnvironment& Desktop() {
    return PrivateDesktop.Folders();
}

const std::string HandlerOption = MARQUEL_TEST_HANDLER_OPTION;

// What the handler receives for a link: its own argument, if any, then the link.
std::vector<std::string> HandlerArguments(const std::string& link) {
    std::vector<std::string> arguments;
    if (!HandlerOption.empty())
        arguments.push_back(HandlerOption);
    if (!link.empty())
        arguments.push_back(link);
    return arguments;
}

class UnservedHandlerTest : public testing::TestWithParam<LinkCase> {};

const LinkOpener DesktopLaunch{OpenInDesktopHttpHandler, HandlerArguments("")};

TEST_P(UnservedHandlerTest, ReceivesTheLinkAsOneArgument) {
    ExpectOpenedAsOneArgument(Desktop(), DesktopLaunch, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Links, UnservedHandlerTest, testing::ValuesIn(HostileLinks),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(UnservedHandlerStartTest, OptionLikeLinkStartsNothing) {
    ExpectOptionLikeLinksStartNothing(Desktop(), DesktopLaunch);
}

TEST(UnservedHandlerStartTest, EmptyLinkStartsTheHandlerWithoutOne) {
    ASSERT_TRUE(OpenInDesktopHttpHandler(""));
    const auto records = TakeBrowserRecords(Desktop().RecordFolder, 1);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].Arguments, HandlerArguments(""));
}

TEST(UnservedHandlerStartTest, TwoStartsTwoProcessesAndNoChildLeft) {
    ASSERT_TRUE(OpenInDesktopHttpHandler("http://a.jp/same"));
    ASSERT_TRUE(OpenInDesktopHttpHandler("http://a.jp/same"));
    const auto records = TakeBrowserRecords(Desktop().RecordFolder, 2);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_NE(records[0].Pid, records[1].Pid);
    EXPECT_EQ(ChildProcessCount(), 0) << "a start left a child (or a zombie) behind";
}

#endif

} // namespace
