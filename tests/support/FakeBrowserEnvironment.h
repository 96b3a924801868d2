#pragma once

// A private desktop for tests of the browser lookup and the process start: HOME and the XDG folders
// point into a new temporary folder that holds a fake browser (a shell script that records its
// arguments) and, if asked for, a desktop entry for it named as the default http handler.

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

struct FakeBrowserEnvironment {
    std::filesystem::path Root;
    std::filesystem::path Browser;
    std::filesystem::path RecordFolder;
};

// `exec` is the desktop entry's Exec line, "@" standing for the fake browser's path; nullopt
// leaves the desktop without an http handler. Must run before GIO is first used, which reads
// the environment once.
FakeBrowserEnvironment CreateFakeBrowserEnvironment(const std::optional<std::string>& exec);

// The private desktop of a test executable: made before its first test, so before GIO first reads
// the environment, and removed after its last. Register it once, at namespace scope:
//   const FakeDesktop& PrivateDesktop = RegisterFakeDesktop("@ %u");
class FakeDesktop : public testing::Environment {
public:
    explicit FakeDesktop(std::optional<std::string> exec) : exec_(std::move(exec)) {}
    void SetUp() override { folders_ = CreateFakeBrowserEnvironment(exec_); }
    void TearDown() override { std::filesystem::remove_all(folders_.Root); }
    // The desktop's folders, from the first test on.
    const FakeBrowserEnvironment& Folders() const { return folders_; }

private:
    std::optional<std::string> exec_;
    FakeBrowserEnvironment folders_;
};

const FakeDesktop& RegisterFakeDesktop(std::optional<std::string> exec);

struct BrowserRecord {
    pid_t Pid = 0;
    std::vector<std::string> Arguments;
};

// The records of the fake browsers started so far, once there are at least `count` of them; gives
// up after ten seconds and returns what there is. Each record is removed once returned.
std::vector<BrowserRecord> TakeBrowserRecords(const std::filesystem::path& folder,
                                              std::size_t count);

// How many processes, zombies included, have this process as parent.
int ChildProcessCount();

// A link that a browser must receive as exactly one argument, unchanged but for the conversion of
// its Shift_JIS bytes to text, and that no shell may ever see.
struct LinkCase {
    const char* Name;
    std::string Link;
    std::string Received; // "@" in both stands for the private desktop's folder
};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const LinkCase& row, std::ostream* out);

extern const std::vector<LinkCase> HostileLinks;

// The text with every "@" replaced by the folder.
std::string Expand(std::string text, const std::filesystem::path& folder);

// One way of starting the browser on a link (the click's OpenLink, the desktop's own launch) and
// the arguments that the browser receives before the link.
struct LinkOpener {
    std::function<bool(const std::string&)> Open;
    std::vector<std::string> Leading;
};

// Opens the row's link with `opener` and checks that one browser received it as exactly one
// argument after the leading ones, and that no shell ran any of it.
void ExpectOpenedAsOneArgument(const FakeBrowserEnvironment& desktop, const LinkOpener& opener,
                               const LinkCase& row);

// Checks that links that look like options start nothing, and that the next link still opens.
void ExpectOptionLikeLinksStartNothing(const FakeBrowserEnvironment& desktop,
                                       const LinkOpener& opener);
