/*
 * Checks how SplitCommandLine splits a browser command line into a program and at most one
 * argument. The program must be the leading double-quoted path. Everything after its closing quote
 * is taken verbatim as the single argument, with no further quoting or splitting. The line is
 * refused when nothing is quoted, the quote never closes, the path is empty, or the argument
 * starts with a dash.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* Name;
    std::string CommandLine;
    std::optional<std::string> Program; // nullopt: the start is refused
    std::vector<std::string> Arguments;
};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const SplitCase& row, std::ostream* out) {
    *out << row.Name;
}

// In LinkStartingWithQuote the argument begins with a quote, not a dash, so `" --remote x` is
// accepted as a single argument.
const SplitCase SplitCases[] = {
    {"PathAndLink", R"("/usr/bin/b"http://a.jp/x)", "/usr/bin/b", {"http://a.jp/x"}},
    {"PathAloneHasNoArgument", R"("/usr/bin/b")", "/usr/bin/b", {}},
    {"BlanksStayInsideTheOneArgument",
     R"("/b"http://a/ --new-window x)",
     "/b",
     {"http://a/ --new-window x"}},
    {"QuotesStayInsideTheOneArgument", R"("/b"http://a/"q" "r)", "/b", {R"(http://a/"q" "r)"}},
    {"ShellSyntaxIsJustText",
     R"("/b"http://a/$(touch x);rm -rf ~ `id` | cat &)",
     "/b",
     {"http://a/$(touch x);rm -rf ~ `id` | cat &"}},
    {"LinkStartingWithQuoteIsOneArgument", R"("/b"" --remote x)", "/b", {R"(" --remote x)"}},
    {"BlankInsideTheQuotedPath",
     R"("/opt/My Browser/b"http://a/)",
     "/opt/My Browser/b",
     {"http://a/"}},
    {"OptionLikeLinkRefused", R"("/b"--remote-debugging-port=9222)", std::nullopt, {}},
    {"SingleDashLinkRefused", R"("/b"-)", std::nullopt, {}},
    {"TwoLeadingQuotesGiveNoProgram", R"(""http://a/)", std::nullopt, {}},
    {"UnquotedPathRefused", R"(C:\b.exe "http://a/)", std::nullopt, {}},
    {"NoClosingQuoteRefused", R"("/usr/bin/b http://a/)", std::nullopt, {}},
    {"EmptyCommandLineRefused", "", std::nullopt, {}},
};

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

// Program and Arguments are compared only when both sides agree that the line splits.
TEST_P(SplitCommandLineTest, GivesProgramAndAtMostOneArgument) {
    const SplitCase& row = GetParam();
    const auto args = SplitCommandLine(row.CommandLine);
    ASSERT_EQ(args.has_value(), row.Program.has_value());
    if (args) {
        EXPECT_EQ(args->Program, *row.Program);
        EXPECT_EQ(args->Arguments, row.Arguments);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitCommandLineTest, testing::ValuesIn(SplitCases),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

} // namespace
