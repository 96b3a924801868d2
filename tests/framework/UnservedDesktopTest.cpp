// A desktop whose http handler cannot be served (or that has none) shows no browser command, so
// nothing is started. MARQUEL_TEST_HANDLER_EXEC is the handler's Exec line; empty for no handler.

#include "BrowserCommand.h"
#include "FakeBrowserEnvironment.h"
#include "TRegistry.h"

#include <gtest/gtest.h>

namespace {

const FakeBrowserEnvironment& Desktop() {
    const std::string exec = MARQUEL_TEST_HANDLER_EXEC;
    static const FakeBrowserEnvironment environment =
        CreateFakeBrowserEnvironment(exec.empty() ? std::nullopt : std::optional(exec));
    return environment;
}

TEST(UnservedDesktopTest, ShowsNoKeySoNothingStarts) {
    TRegistry registry;
    registry.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(registry.OpenKeyReadOnly(std::string(BrowserCommandKey)));
    const std::string registered = registry.ReadString("");
    EXPECT_EQ(registered, "");
    EXPECT_EQ(BuildBrowserCommand(registered, "http://a.jp/"), std::nullopt);
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path root = Desktop().Root;
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(root);
    return result;
}
