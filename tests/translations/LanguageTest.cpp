// Which language the messages come in, and how the libraries without Qt fill their translated
// patterns.

#include "TextOf.h"
#include "Translations.h"

#include <gtest/gtest.h>

namespace {

struct LanguageCase {
    const char* Name;
    const char* Language;
    const char* LcAll;
    const char* LcMessages;
    const char* Lang;
    QStringList Expected;
};

TEST(MessageLanguagesTest, FollowsTheEnvironmentAsGettextDoes) {
    // Each case gives LANGUAGE, LC_ALL, LC_MESSAGES and LANG in that order; the first non-empty of
    // the last three picks the locale, so "LC_ALL over both" yields ja_JP from ja_JP.eucJP
    // although the other two say en_US.
    const LanguageCase cases[] = {
        {"nothing set", "", "", "", "", {}},
        {"LANG alone", "", "", "", "ja_JP.UTF-8", {"ja_JP"}},
        {"LC_MESSAGES over LANG", "", "", "en_US.UTF-8", "ja_JP.UTF-8", {"en_US"}},
        {"LC_ALL over both", "", "ja_JP.eucJP", "en_US.UTF-8", "en_US.UTF-8", {"ja_JP"}},
        {"LANGUAGE list first", "fr:ja", "", "", "en_US.UTF-8", {"fr", "ja", "en_US"}},
        {"LANGUAGE ignored in C", "ja", "", "", "C", {}},
        {"LANGUAGE ignored in C.UTF-8", "ja", "C.UTF-8", "", "ja_JP.UTF-8", {}},
        {"LANGUAGE ignored in POSIX", "ja", "", "POSIX", "", {}},
        {"modifier dropped", "", "", "", "ja_JP.UTF-8@cjknarrow", {"ja_JP"}},
        {"empty LANGUAGE entries skipped", "::ja::", "", "", "en_GB", {"ja", "en_GB"}},
    };
    // The case name is streamed into each failure, so a mismatch shows which row broke.
    for (const LanguageCase& c : cases)
        EXPECT_EQ(MessageLanguages(QString::fromUtf8(c.Language), QString::fromUtf8(c.LcAll),
                                   QString::fromUtf8(c.LcMessages), QString::fromUtf8(c.Lang)),
                  c.Expected)
            << c.Name;
}

TEST(FillInTest, PutsEachPartWhereItsNumberStands) {
    // %2 takes the second part and %1 the first, so the pattern's order, not the list's, decides
    // the output.
    EXPECT_EQ(FillIn("%2 of %1", {"a", "b"}), "b of a");
    EXPECT_EQ(FillIn("after %1 s", {"30"}), "after 30 s");
    // A part that holds a number sign is not searched again; one with no part stays as it is.
    EXPECT_EQ(FillIn("%1 and %2", {"%2", "x"}), "%2 and x");
    // %3 has no third part and the last % has no digit after it, so both stay as written.
    EXPECT_EQ(FillIn("%3 %", {"a"}), "%3 %");
    // An empty part removes its marker: "100%1" with "" gives "100".
    EXPECT_EQ(FillIn("100%1", {""}), "100");
}

// Marks the text with its context, so a test can tell that the set translator ran.
std::string Tagged(const char* context, const char* text) {
    return std::string(context) + ":" + text;
}

TEST(TextOfTest, IsEnglishUntilATranslatorIsSet) {
    EXPECT_EQ(TextOf("Failure", "Invalid port %1"), "Invalid port %1");
    SetTextTranslator(&Tagged);
    EXPECT_EQ(TextOf("Failure", "Invalid port %1"), "Failure:Invalid port %1");
    // Passing nullptr brings back the English text and leaves no translator set for later tests in
    // the process.
    SetTextTranslator(nullptr);
    EXPECT_EQ(TextOf("Failure", "Invalid port %1"), "Invalid port %1");
}

} // namespace
