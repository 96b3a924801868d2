/*
 * Checks the HTML helpers on UTF-16 text: HtmlFragmentText reduces a fragment to its readable
 * words, HoldsHtmlTag tells whether a title contains real tags, and HtmlNamedCharacters looks up
 * entity names.
 */
#include "HtmlText.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

std::u16string Text(const char* utf8) {
    return HtmlFragmentText(QString::fromUtf8(utf8).toStdU16String());
}

// The cases drop script and style content even when unclosed, ignore a > inside a quoted
// attribute, and drop comments, doctypes and processing instructions. A named entity is decoded
// only with its semicolon, &#0; becomes U+FFFD, and unknown names and a bare & stay as written.
TEST(HtmlFragmentText, KeepsEveryWordOfTheFragment) {
    const struct {
        const char* fragment;
        const char* text;
    } cases[] = {
        {"<b>x</b> a &amp; b", "x a & b"},
        {"</b> a &amp; b", " a & b"},
        {"</div><div>x</div> y", "x y"},
        {"<script>if (a<b) x='</p>'</script>T", "T"},
        {"<SCRIPT>x</SCRIPT >T<style>unclosed", "T"},
        {"<a title='>' href=x>link</a>", "link"},
        {"<!-- <b> -->c<!doctype x>d<?php ?>e", "cde"},
        {"a < b <3 &copy &#169; &#x1F600; &#0; &bogus; & &eacute",
         "a < b <3 &copy © 😀 \uFFFD &bogus; & &eacute"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromStdU16String(Text(c.fragment)), QString::fromUtf8(c.text))
            << c.fragment;
}

// Stray < and >, an unclosed <p and unknown names such as stronger or bold are not tags.
TEST(HoldsHtmlTag, TellsTitlesOfHtmlByTheirTags) {
    const std::pair<const char16_t*, bool> cases[] = {
        {u"<p>Item Title</p>", true}, {u"a </b>", true},      {u"line<br/>break", true},
        {u"<img src=/x.png>", true},  {u"<a\nhref=x>", true}, {u"<B>, <T> and <bold>", false},
        {u"1 < 2 > 0, a<b", false},   {u"<p", false},         {u"<stronger>", false},
    };
    for (const auto& [text, html] : cases)
        EXPECT_EQ(HoldsHtmlTag(text), html) << QString::fromUtf16(text).toStdString();
}

TEST(HtmlNamedCharacters, KnowsHtmlsNamesCaseSensitively) {
    EXPECT_EQ(HtmlNamedCharacters(u"eacute"), u"é");
    EXPECT_EQ(HtmlNamedCharacters(u"Eacute"), u"É");
    EXPECT_EQ(HtmlNamedCharacters(u"NotEqualTilde"), u"\u2242\u0338");
    EXPECT_EQ(HtmlNamedCharacters(u"Aopf"), u"\U0001D538");
    EXPECT_EQ(HtmlNamedCharacters(u"EACUTE"), std::nullopt);
    EXPECT_EQ(HtmlNamedCharacters(u"zwnj"), u"\u200C"); // the last name of the table
    EXPECT_EQ(HtmlNamedCharacters(u""), std::nullopt);
}

} // namespace
