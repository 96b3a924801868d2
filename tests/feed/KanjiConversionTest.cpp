#include "KanjiConversion.h"

#include "FeedTestSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// The byte rule written out as plainly as possible, to hold the fast converter against.
std::string ReferenceEucToSjis(std::string_view text) {
    std::string out;
    bool pending = false;
    std::uint32_t code = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (pending) {
            const std::uint32_t sjis = JisToSjis(code + (b & 0x7Fu));
            if (sjis != 0)
                out += {static_cast<char>(sjis >> 8), static_cast<char>(sjis & 0xFF)};
            pending = false;
        } else if (b >= 0x80) {
            code = (b & 0x7Fu) << 8;
            pending = true;
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    return out.substr(0, out.find('\0'));
}

struct JisCase {
    std::uint32_t jis;
    std::uint32_t sjis;
};

TEST(JisToSjis, GivesTheWorkedValues) {
    const JisCase cases[] = {
        {0x2121, 0x8140},               // first code of the grid
        {0x215F, 0x817E},               // last trail byte before the skipped 0x7F
        {0x2160, 0x8180},               // trail byte skips 0x7F
        {0x2422, 0x82A0},               // even row keeps its cell offset
        {0x3021, 0x889F},               // first kanji
        {0x5E7E, 0x9FFC},               // last code with a lead byte below 0xA0
        {0x5F21, 0xE040},               // the carry out of the addition is dropped
        {0x7E7E, 0xEFFC},               // last code of the grid
        {0x2921, 0x8540},               // unassigned rows still get the arithmetic
        {0x7521, 0xEB40}, {0x2420, 0},  // cell below range
        {0x247F, 0},                    // cell above range
        {0x7F21, 0},                    // row above range
        {0x0E31, 0},                    // row below range (half-width katakana)
        {0x2021, 0},                    // row just below range
        {0x7E7F, 0},                    // above the last code
        {0x0000, 0},      {0x12121, 0}, // bits above the row byte
        {0xFFFFFFFF, 0},
    };
    for (const auto& [jis, sjis] : cases)
        EXPECT_EQ(JisToSjis(jis), sjis) << std::hex << "JIS 0x" << jis;
}

struct ConversionCase {
    const char* name;
    const char* input;
    const char* output;
};

TEST(EucToSjis, ConvertsTheWorkedByteSequences) {
    const ConversionCase cases[] = {
        {"kanji between ASCII", "41 A4 A2 42", "41 82 A0 42"},
        {"half-width katakana vanishes", "8E B1 41", "41"},
        {"a top-bit byte swallows the following <", "A4 3C 61", "82 BA 61"},
        {"JIS X 0212 shifts the pairing by one", "8F B0 A1 A4 A2 41", "81 43 81 BF"},
        {"trailing first byte is dropped", "41 A4", "41"},
        {"NUL ends the text", "41 00 42", "41"},
        {"NUL as second byte drops only its pair", "A4 00 41", "41"},
        {"empty input", "", ""},
        {"leading NUL", "00 A4 A2", ""},
        {"lone top-bit byte", "FF", ""},
        {"row out of range drops the pair", "A0 A1 41", "41"},
        {"cell out of range drops the pair", "A1 FF 41", "41"},
        {"0x80 pairs with ASCII outside the cell range", "80 7F 41", "41"},
        {"first and last code of the grid", "A1 A1 FE FE", "81 40 EF FC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToHex(EucToSjis(FromHex(c.input))), c.output) << c.name;
}

TEST(EucToSjis, LeavesPlainAsciiUnchanged) {
    std::string ascii;
    for (int i = 0; i < 1000; ++i)
        ascii.push_back(static_cast<char>(1 + i % 127));
    EXPECT_EQ(EucToSjis(ascii), ascii);
}

// Every JIS X 0208 character that glibc knows, checked against glibc's own EUC-JP to Shift_JIS.
TEST(EucToSjis, AgreesWithIconvOnEveryAssignedCharacter) {
    int assigned = 0;
    for (std::uint32_t row = 0xA1; row <= 0xFE; ++row) {
        for (std::uint32_t cell = 0xA1; cell <= 0xFE; ++cell) {
            const std::string euc{static_cast<char>(row), static_cast<char>(cell)};
            if (!IconvConvert("EUC-JP", "UTF-8", euc))
                continue; // not an assigned character
            ++assigned;
            const auto expected = IconvConvert("EUC-JP", "SHIFT_JIS", euc);
            ASSERT_TRUE(expected) << ToHex(euc);
            EXPECT_EQ(ToHex(EucToSjis(euc)), ToHex(*expected)) << "EUC-JP " << ToHex(euc);
        }
    }
    EXPECT_EQ(assigned, 6879); // the character count of JIS X 0208:1990
}

std::string RandomText(std::mt19937& random, std::size_t length) {
    // Mostly plain text and kanji pairs, with every other byte value thrown in now and then.
    std::uniform_int_distribution<int> kind(0, 99);
    std::uniform_int_distribution<int> ascii(1, 0x7F);
    std::uniform_int_distribution<int> euc(0xA1, 0xFE);
    std::uniform_int_distribution<int> any(0, 0xFF);
    std::string text;
    while (text.size() < length) {
        const int k = kind(random);
        if (k < 45)
            text.push_back(static_cast<char>(ascii(random)));
        else if (k < 90)
            text += {static_cast<char>(euc(random)), static_cast<char>(euc(random))};
        else if (k < 99)
            text.push_back(static_cast<char>(any(random)));
        else
            text.push_back(random() % 8 == 0 ? '\0' : '\x8F');
    }
    text.resize(length);
    return text;
}

TEST(EucToSjis, MatchesTheByteRuleOnRandomTexts) {
    std::mt19937 random(20231212);
    std::uniform_int_distribution<std::size_t> length(0, 300);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = RandomText(random, length(random));
        ASSERT_EQ(ToHex(EucToSjis(text)), ToHex(ReferenceEucToSjis(text))) << ToHex(text);
    }
}

TEST(EucToSjis, MatchesTheByteRuleOnTheSamplePage) {
    const std::string page = ReadSamplePage();
    const std::string converted = EucToSjis(page);
    EXPECT_EQ(converted, ReferenceEucToSjis(page));
    EXPECT_EQ(converted, IconvConvert("EUC-JP", "SHIFT_JIS", page));
}

} // namespace
