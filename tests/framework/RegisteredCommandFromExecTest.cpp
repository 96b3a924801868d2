/*
 * Checks which desktop Exec lines RegisteredCommandFromExec turns into a registry-style browser
 * command. Each table row's "@" is replaced by a per-process temporary folder, in both the Exec
 * line and the expected result. SetUp fills that folder with executable scripts and one
 * non-executable file, then sets PATH to that folder alone, so bare program names can only resolve
 * there. TearDown puts the saved PATH back and deletes the folder.
 */
#include "XdgRegistryStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct ExecCase {
    const char* Name;
    std::string Exec;                    // "@" stands for the folder of the test's programs
    std::optional<std::string> Expected; // likewise
};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const ExecCase& row, std::ostream* out) {
    *out << row.Name;
}

// A served line always yields the quoted program path followed by "%1", whichever field code it
// ends in (%u, %U, %f, %F) or none. Anything beyond one field code, or a program that is missing,
// not executable, or quoted badly, yields nullopt.
const ExecCase ExecCases[] = {
    {"AbsoluteProgramAndUrlCode", "@/fake-browser %u", R"("@/fake-browser" "%1")"},
    {"ProgramFoundThroughPath", "fake-browser %U", R"("@/fake-browser" "%1")"},
    {"FileCodesServeToo", "fake-browser %F", R"("@/fake-browser" "%1")"},
    {"ProgramWithoutFieldCode", "fake-browser", R"("@/fake-browser" "%1")"},
    {"QuotedPathWithBlank", "\"@/my browser\" %f", R"("@/my browser" "%1")"},
    {"LauncherWithArgumentsNotServed", "env MOZ_X=1 fake-browser %u", std::nullopt},
    {"SandboxLauncherNotServed", "fake-browser run org.example.Browser %u", std::nullopt},
    {"OptionBeforeUrlNotServed", "fake-browser --private %u", std::nullopt},
    {"ArgumentAfterUrlNotServed", "fake-browser %u --new-tab", std::nullopt},
    {"ProgramNotFound", "missing-browser %u", std::nullopt},
    {"ProgramNotExecutable", "@/notes.txt %u", std::nullopt},
    {"QuoteInProgramPath", "'@/quo\"te' %u", std::nullopt},
    {"UnbalancedQuoting", "'fake-browser %u", std::nullopt},
    {"EmptyExec", "", std::nullopt},
};

// Replaces every "@". For example, with folder /tmp/marquel-exec-42, "@/fake-browser %u" becomes
// "/tmp/marquel-exec-42/fake-browser %u".
std::string Expand(std::string text, const fs::path& folder) {
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        text.replace(at, 1, folder.string());
    }
    return text;
}

// The ofstream temporary is destroyed, closing the file, before the permissions are set, and the
// mode is replaced rather than added to.
void WriteFile(const fs::path& path, fs::perms permissions) {
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, permissions);
}

class RegisteredCommandFromExecTest : public testing::TestWithParam<ExecCase> {
protected:
    void SetUp() override {
        // The process id keeps the folders of test processes running at the same time apart.
        Folder = fs::temp_directory_path() / ("marquel-exec-" + std::to_string(::getpid()));
        fs::create_directories(Folder);
        // "quo\"te" really exists, so the QuoteInProgramPath row fails on its quote and not on a
        // missing file.
        for (const char* name : {"fake-browser", "my browser", "quo\"te"}) {
            WriteFile(Folder / name, fs::perms::owner_all);
        }
        // Without an execute bit, the ProgramNotExecutable row is refused only for that reason.
        WriteFile(Folder / "notes.txt", fs::perms::owner_read | fs::perms::owner_write);
        // getenv returns null when PATH is unset, which is saved here as an empty string.
        const char* path = std::getenv("PATH");
        SavedPath = path ? path : "";
        ::setenv("PATH", Folder.c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", SavedPath.c_str(), 1);
        fs::remove_all(Folder);
    }
    fs::path Folder;
    std::string SavedPath;
};

TEST_P(RegisteredCommandFromExecTest, ServesOnlyProgramAndLink) {
    const ExecCase& row = GetParam();
    // Only a present expectation is expanded; nullopt rows stay nullopt.
    const auto expected =
        row.Expected ? std::optional(Expand(*row.Expected, Folder)) : std::nullopt;
    EXPECT_EQ(RegisteredCommandFromExec(Expand(row.Exec, Folder)), expected);
}

// Each instance is named after its row's Name, for example
// ExecLines/RegisteredCommandFromExecTest.ServesOnlyProgramAndLink/EmptyExec.
INSTANTIATE_TEST_SUITE_P(ExecLines, RegisteredCommandFromExecTest, testing::ValuesIn(ExecCases),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

} // namespace
