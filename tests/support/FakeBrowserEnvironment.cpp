/*
 * Builds the private desktop the link-opening tests run in: a temporary root whose folders replace
 * HOME and the XDG ones, a shell script in place of the browser that writes each run's arguments
 * to a record file, and optionally a desktop entry with mimeapps.list naming it the http handler.
 * TakeBrowserRecords collects those records by polling the record folder, and the Expect helpers
 * open links through a LinkOpener and compare what the script received.
 */
#include "FakeBrowserEnvironment.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Writes its arguments, each ended by a zero byte, then renames the file so that a reader never
// sees half a record.
std::string BrowserScript(const fs::path& recordFolder) {
    // $$ is the shell's pid, so concurrent runs write separate files, tmp.<pid> and then
    // rec.<pid>, whose extension ReadRecord turns back into the Pid.
    return "#!/bin/sh\n"
           "out='" +
           recordFolder.string() +
           "'\n"
           "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out/tmp.$$\"\n"
           "mv \"$out/tmp.$$\" \"$out/rec.$$\"\n";
}

void InstallHandler(const fs::path& root, const std::string& exec) {
    WriteText(root / "data/applications/fake-browser.desktop",
              "[Desktop Entry]\nType=Application\nName=Fake Browser\nExec=" + exec +
                  "\nMimeType=x-scheme-handler/http;\n");
    WriteText(root / "config/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/http=fake-browser.desktop\n");
}

std::string Replace(std::string text, char placeholder, const std::string& by) {
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + by.size())) {
        text.replace(at, 1, by);
    }
    return text;
}

BrowserRecord ReadRecord(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // For rec.4711 the extension is ".4711" and its digits become the pid; splitting at the zero
    // bytes the script wrote keeps blanks and newlines inside one argument.
    BrowserRecord record{static_cast<pid_t>(std::stol(file.extension().string().substr(1))), {}};
    for (std::string argument; std::getline(in, argument, '\0');) {
        record.Arguments.push_back(argument);
    }
    return record;
}

std::vector<fs::path> RecordFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Only renamed files count: tmp.<pid> has the stem "tmp", so a record still being written
        // is never read.
        if (entry.path().stem() == "rec") {
            files.push_back(entry.path());
        }
    }
    return files;
}

} // namespace

const FakeDesktop& RegisterFakeDesktop(std::optional<std::string> exec) {
    // Google Test takes ownership of the environment and returns the same pointer, so the cast
    // gives back the FakeDesktop.
    return *static_cast<FakeDesktop*>(
        testing::AddGlobalTestEnvironment(new FakeDesktop(std::move(exec))));
}

FakeBrowserEnvironment CreateFakeBrowserEnvironment(const std::optional<std::string>& exec) {
    char pattern[] = "/tmp/marquel-desktop-XXXXXX";
    // mkdtemp fills the six X's in place, which is why the pattern is a writable array.
    const fs::path root = ::mkdtemp(pattern);
    FakeBrowserEnvironment environment{root, root / "bin/fake-browser", root / "records"};
    fs::create_directories(environment.RecordFolder);
    WriteText(environment.Browser, BrowserScript(environment.RecordFolder));
    fs::permissions(environment.Browser, fs::perms::owner_all);
    if (exec) {
        InstallHandler(root, Replace(*exec, '@', environment.Browser.string()));
    }
    for (const auto& [name, sub] : {std::pair{"HOME", "home"},
                                    {"XDG_CONFIG_HOME", "config"},
                                    {"XDG_CONFIG_DIRS", "etc"},
                                    {"XDG_DATA_HOME", "data"},
                                    {"XDG_DATA_DIRS", "share"}}) {
        fs::create_directories(root / sub);
        ::setenv(name, (root / sub).c_str(), 1);
    }
    ::unsetenv("XDG_CURRENT_DESKTOP");
    return environment;
}

std::vector<BrowserRecord> TakeBrowserRecords(const fs::path& folder, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every 20 ms; records beyond `count` may be present, and all of them are returned.
    while (RecordFiles(folder).size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::vector<BrowserRecord> records;
    for (const fs::path& file : RecordFiles(folder)) {
        records.push_back(ReadRecord(file));
        fs::remove(file);
    }
    return records;
}

int ChildProcessCount() {
    int children = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // The command name in parentheses may hold blanks or ')', so the fields are read after the
        // last ')': the state, then the parent pid. Entries without a readable stat file are
        // skipped.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        long parent = 0;
        fields >> state >> parent;
        children += parent == ::getpid() ? 1 : 0;
    }
    return children;
}

void PrintTo(const LinkCase& row, std::ostream* out) {
    *out << row.Name;
}

const std::vector<LinkCase> HostileLinks = {
    {"Blanks", "http://a.jp/x y  z", "http://a.jp/x y  z"},
    {"Quotes", R"(http://a.jp/"q" 'r' "s)", R"(http://a.jp/"q" 'r' "s)"},
    {"CommandSubstitution", "http://a.jp/$(touch @/pwned)`touch @/pwned`",
     "http://a.jp/$(touch @/pwned)`touch @/pwned`"},
    {"CommandSeparators", "http://a.jp/;touch @/pwned;|touch @/pwned&",
     "http://a.jp/;touch @/pwned;|touch @/pwned&"},
    {"OptionsAfterTheStart", "http://a.jp/ --new-window -private",
     "http://a.jp/ --new-window -private"},
    {"FieldCodesInTheLink", "http://a.jp/%u%U%f %c %k", "http://a.jp/%u%U%f %c %k"},
    {"ShiftJisBecomesText", "http://a.jp/\x82\xa0", "http://a.jp/\xe3\x81\x82"},
    {"ByteOfNoCharacterReplacedNotDropped", "\x80-private", "\xef\xbf\xbd-private"},
    {"HalfCharacterAtTheEndReplaced", "http://a.jp/\x82", "http://a.jp/\xef\xbf\xbd"},
};

std::string Expand(std::string text, const fs::path& folder) {
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        text.replace(at, 1, folder.string());
    }
    return text;
}

void ExpectOpenedAsOneArgument(const FakeBrowserEnvironment& desktop, const LinkOpener& opener,
                               const LinkCase& row) {
    // Link and expected argument both have "@" replaced by the root, so the rows' touch commands
    // aim at the root, where the last check looks for pwned.
    ASSERT_TRUE(opener.Open(Expand(row.Link, desktop.Root)));
    const auto records = TakeBrowserRecords(desktop.RecordFolder, 1);
    ASSERT_EQ(records.size(), 1U);
    // The whole received link is one element after the leading arguments, so any split at blanks
    // or separators changes the vector.
    std::vector<std::string> expected = opener.Leading;
    expected.push_back(Expand(row.Received, desktop.Root));
    EXPECT_EQ(records[0].Arguments, expected);
    EXPECT_FALSE(fs::exists(desktop.Root / "pwned"));
}

void ExpectOptionLikeLinksStartNothing(const FakeBrowserEnvironment& desktop,
                                       const LinkOpener& opener) {
    // A browser started by either refused link would add a record, failing the count of one if it
    // is there when the later link's record is taken.
    EXPECT_FALSE(opener.Open("--remote-debugging-port=9222"));
    EXPECT_FALSE(opener.Open("-private"));
    ASSERT_TRUE(opener.Open("http://a.jp/after"));
    const auto records = TakeBrowserRecords(desktop.RecordFolder, 1);
    ASSERT_EQ(records.size(), 1U);
    std::vector<std::string> expected = opener.Leading;
    expected.push_back("http://a.jp/after");
    EXPECT_EQ(records[0].Arguments, expected);
}
