#include "BrowserCommand.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct BuildCase {
    const char* Name;
    std::string Registered;
    std::string Link;
    std::optional<std::string> Expected;
};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const BuildCase& row, std::ostream* out) {
    *out << row.Name;
}

std::string Path(const std::string& inner) {
    return "\"" + inner + "\"";
}

// A quoted path of `total` bytes, quotes included.
std::string QuotedPathOfLength(std::size_t total) {
    return Path(std::string(total - 2, 'p'));
}

const BuildCase BuildCases[] = {
    {"PathBlankAndPlaceholderLoseTheArguments", R"("C:\Browser\b.exe" -nohome "%1")",
     "http://a.jp/x", R"("C:\Browser\b.exe"http://a.jp/x)"},
    {"QuotedPathAlone", R"("C:\Browser\b.exe")", "http://a.jp/x",
     R"("C:\Browser\b.exe"http://a.jp/x)"},
    {"TwoLeadingQuotesKeepThoseTwo", R"(""C:\b.exe" "%1")", "http://a.jp/", R"(""http://a.jp/)"},
    {"UnquotedPathCutAfterOpeningQuoteOfArgument", R"(C:\b.exe "%1")", "http://a.jp/",
     R"(C:\b.exe "http://a.jp/)"},
    {"FirstByteSkippedWhateverItHolds", R"(x"rest)", "L", R"(x"L)"},
    {"EmptyLinkGivesPathAlone", R"("/usr/bin/b" "%1")", "", R"("/usr/bin/b")"},
    {"LinkWithBlanksAndQuotesAppendedUnchanged", R"("/b" "%1")", R"(http://a.jp/?q="x y" -z)",
     R"("/b"http://a.jp/?q="x y" -z)"},
    {"ExpandReferenceKeptAsStored", R"("%ProgramFiles%\b.exe" "%1")", "http://a/",
     R"("%ProgramFiles%\b.exe"http://a/)"},
    {"TextsEndAtTheirFirstZeroByte", "\"/b\"\0\"/evil\""s, "http://a/\0 --evil"s,
     R"("/b"http://a/)"},
    {"EmptyCommandRefused", "", "http://a/", std::nullopt},
    {"OneByteCommandRefused", "\"", "http://a/", std::nullopt},
    {"CommandWithoutClosingQuoteRefused", R"("C:\b.exe)", "http://a/", std::nullopt},
    {"UnquotedCommandRefused", R"(C:\b.exe %1)", "http://a/", std::nullopt},
    {"RegisteredCommandOf511BytesFits", QuotedPathOfLength(511), "", QuotedPathOfLength(511)},
    {"RegisteredCommandOf512BytesRefused", QuotedPathOfLength(512), "", std::nullopt},
    {"LongRegisteredArgumentsRefusedEvenThoughTheyWouldBeDropped",
     Path("b") + std::string(509, ' '), "", std::nullopt},
    {"CommandLineOf511BytesFits", Path("b") + " \"%1\"", std::string(508, 'l'),
     Path("b") + std::string(508, 'l')},
    {"CommandLineOf512BytesRefused", Path("b"), std::string(509, 'l'), std::nullopt},
    {"DroppedArgumentsDoNotCountAgainstTheCommandLine", Path("b") + std::string(500, ' '),
     std::string(508, 'l'), Path("b") + std::string(508, 'l')},
};

class BuildBrowserCommandTest : public testing::TestWithParam<BuildCase> {};

TEST_P(BuildBrowserCommandTest, GivesTheCommandLineOrRefuses) {
    const BuildCase& row = GetParam();
    EXPECT_EQ(BuildBrowserCommand(row.Registered, row.Link), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildBrowserCommandTest, testing::ValuesIn(BuildCases),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

} // namespace
