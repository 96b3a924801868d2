/*
 * Turns an HTML fragment into its plain text in UTF-16. FragmentText walks the fragment once, left
 * to right: it drops comments, tags and bogus comments, drops the content of script and style
 * elements, and replaces character references by their characters. Named references are found by a
 * binary search of HtmlReferences, which HtmlNamedCharacters also exposes. HoldsHtmlTag separately
 * tells whether text holds a tag of one of the lower-case title elements. Text that is not
 * recognised as markup or as a reference is kept as written.
 */
#include "HtmlText.h"

#include <algorithm>
#include <cstdint>

namespace {

struct NamedReference {
    std::string_view Name;
    char32_t First;
    char32_t Second; // 0 when the reference stands for one character
};

// The table must be ordered by Name, compared byte by UTF-16 unit as in HtmlNamedCharacters,
// because the lookup there is a lower_bound.
constexpr NamedReference HtmlReferences[] = {
#include "HtmlEntities.inc"
};

// Code points from 0x10000 up become a surrogate pair; U+1F600 gives 0xF600 after the subtraction,
// so 0xD83D then 0xDE00.
void AppendUtf16(std::u16string& text, char32_t c) {
    if (c < 0x10000) {
        text += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (c >> 10));
    text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsAsciiAlphanumeric(char16_t c) {
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9');
}
char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char16_t a, char16_t b) { return AsciiLower(a) == AsciiLower(b); });
}

// Longer than any name HTML has, so a stray "&" costs one look ahead of this length at most.
constexpr std::size_t MaxReferenceLength = 40;

// A numeric reference's character: what HTML shows for one that names no character is U+FFFD.
char32_t NumericCharacter(std::uint32_t value) {
    // Zero, values past the Unicode range and lone surrogate values all become U+FFFD.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0xFFFD;
    return value;
}

// The elements that titles written in HTML use, as feeds write them: in lower case, so that a
// title that speaks of "<B>" or "<T>" keeps them.
constexpr std::u16string_view TitleElements[] = {
    u"a",    u"abbr",   u"b",      u"big",   u"blockquote", u"br",  u"cite",   u"code",
    u"del",  u"div",    u"em",     u"font",  u"h1",         u"h2",  u"h3",     u"h4",
    u"h5",   u"h6",     u"hr",     u"i",     u"img",        u"ins", u"kbd",    u"li",
    u"mark", u"ol",     u"p",      u"pre",   u"q",          u"s",   u"script", u"small",
    u"span", u"strike", u"strong", u"style", u"sub",        u"sup", u"u",      u"ul",
};

bool IsTitleElement(std::u16string_view name) {
    return std::ranges::find(TitleElements, name) != std::end(TitleElements);
}

bool EndsTagName(char16_t c) {
    return c == u'>' || c == u'/' || c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' ||
           c == u'\f';
}

// One pass over text_, with at_ as the read position and out_ gathering the result. Text moves
// out_ out, so each object is meant to be read once.
class FragmentText {
public:
    explicit FragmentText(std::u16string_view text) : text_(text) {}

    std::u16string Text() {
        while (at_ < text_.size()) {
            if (text_[at_] == u'<')
                Markup();
            else if (text_[at_] == u'&')
                Reference();
            else
                out_ += text_[at_++];
        }
        return std::move(out_);
    }

private:
    std::u16string_view Rest() const { return text_.substr(at_); }

    void SkipPast(std::u16string_view end) {
        const std::size_t found = text_.find(end, at_);
        at_ = found == std::u16string_view::npos ? text_.size() : found + end.size();
    }

    // The unit after "<" chooses the case: a letter starts a tag, and "/" plus a letter starts an
    // end tag. A "<" that begins none of these stays as text, so "a < b" is kept whole.
    void Markup() {
        const std::u16string_view rest = Rest();
        const char16_t next = rest.size() > 1 ? rest[1] : u'\0';
        if (rest.starts_with(u"<!--")) {
            // An unclosed comment drops everything to the end of the fragment.
            SkipPast(u"-->");
        } else if (IsAsciiLetter(next)) {
            StartTag();
        } else if (next == u'/' && rest.size() > 2 && IsAsciiLetter(rest[2])) {
            SkipTag();
        } else if (next == u'!' || next == u'?' || next == u'/') {
            SkipPast(u">"); // what HTML reads as a bogus comment
        } else {
            out_ += text_[at_++];
        }
    }

    void StartTag() {
        // The name is read before SkipTag moves at_ past it; only letters and digits count, so
        // "<script>" and "<SCRIPT x>" both give a name that matches below.
        std::size_t end = at_ + 1;
        while (end < text_.size() && IsAsciiAlphanumeric(text_[end]))
            ++end;
        const std::u16string_view name = text_.substr(at_ + 1, end - at_ - 1);
        SkipTag();
        for (const std::u16string_view raw :
             {std::u16string_view(u"script"), std::u16string_view(u"style")}) {
            if (name.size() == raw.size() && StartsWithIgnoringCase(name, raw))
                SkipRawText(raw);
        }
    }

    // To the ">" that ends the tag; a quoted attribute value may hold one.
    void SkipTag() {
        char16_t quote = 0;
        for (++at_; at_ < text_.size(); ++at_) {
            const char16_t c = text_[at_];
            // A quote opens only straight after "=", so an apostrophe elsewhere in the tag does
            // not swallow the rest of the fragment.
            if (quote != 0)
                quote = c == quote ? 0 : quote;
            else if ((c == u'"' || c == u'\'') && text_[at_ - 1] == u'=')
                quote = c;
            else if (c == u'>')
                break;
        }
        // at_ now rests just past the ">", or at the end when the tag is never closed.
        at_ = std::min(at_ + 1, text_.size());
    }

    // The content of a script or style element, up to its end tag, which is dropped too.
    void SkipRawText(std::u16string_view name) {
        // Each "</" that does not begin the element's name is passed over and the search goes on.
        // With no end tag, the rest of the fragment is dropped.
        while (at_ < text_.size()) {
            SkipPast(u"</");
            if (StartsWithIgnoringCase(Rest(), name)) {
                SkipPast(u">");
                return;
            }
        }
    }

    void Reference() {
        // A reference needs a ";" within MaxReferenceLength units and at least one unit of body,
        // so "&;" and a lone "&" stay as text. On any failure only the "&" is copied, and the scan
        // resumes after it.
        const std::u16string_view rest = Rest().substr(0, MaxReferenceLength);
        const std::size_t semicolon = rest.find(u';');
        if (semicolon != std::u16string_view::npos && semicolon > 1) {
            const std::u16string_view body = rest.substr(1, semicolon - 1);
            if (Decoded(body)) {
                at_ += semicolon + 1;
                return;
            }
        }
        out_ += text_[at_++];
    }

    bool Decoded(std::u16string_view body) {
        if (body[0] != u'#') {
            const std::optional<std::u16string> characters = HtmlNamedCharacters(body);
            if (characters)
                out_ += *characters;
            return characters.has_value();
        }
        // "&#x41;" reads 0x41 and gives "A"; "&#65;" gives the same.
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        const std::u16string_view digits = body.substr(hex ? 2 : 1);
        std::uint32_t value = 0;
        for (const char16_t c : digits) {
            const int digit = DigitValue(c, hex);
            if (digit < 0)
                return false;
            // The clamp keeps the value from overflowing on long digit runs. Any value clamped to
            // 0x110000 then maps to U+FFFD.
            value = std::min<std::uint32_t>(
                value * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit), 0x110000);
        }
        // "&#;" and "&#x;" have no digits and stay as text.
        if (digits.empty())
            return false;
        AppendUtf16(out_, NumericCharacter(value));
        return true;
    }

    static int DigitValue(char16_t c, bool hex) {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        const char16_t lower = AsciiLower(c);
        return hex && lower >= u'a' && lower <= u'f' ? lower - u'a' + 10 : -1;
    }

    std::u16string_view text_;
    std::size_t at_ = 0;
    std::u16string out_;
};

} // namespace

std::optional<std::u16string> HtmlNamedCharacters(std::u16string_view name) {
    // The table's names are bytes and the wanted name is UTF-16, so each byte is compared as one
    // unit.
    const auto below = [](const NamedReference& reference, std::u16string_view wanted) {
        return std::lexicographical_compare(
            reference.Name.begin(), reference.Name.end(), wanted.begin(), wanted.end(),
            [](char a, char16_t b) { return static_cast<char16_t>(a) < b; });
    };
    const auto found =
        std::lower_bound(std::begin(HtmlReferences), std::end(HtmlReferences), name, below);
    if (found == std::end(HtmlReferences) ||
        !std::ranges::equal(found->Name, name,
                            [](char a, char16_t b) { return static_cast<char16_t>(a) == b; }))
        return std::nullopt;
    std::u16string characters;
    AppendUtf16(characters, found->First);
    if (found->Second != 0)
        AppendUtf16(characters, found->Second);
    return characters;
}

bool HoldsHtmlTag(std::u16string_view text) {
    // Names are read up to eleven units; no title element is longer, so a longer run cannot match.
    constexpr std::size_t LongestName = 10;
    for (std::size_t at = text.find(u'<'); at != std::u16string_view::npos;
         at = text.find(u'<', at + 1)) {
        // An end tag counts as well: "</b>" holds a tag just as "<b>" does.
        const std::size_t name = text.substr(at + 1).starts_with(u'/') ? at + 2 : at + 1;
        std::size_t end = name;
        while (end < text.size() && end - name <= LongestName && IsAsciiAlphanumeric(text[end]))
            ++end;
        // The name must end in ">", "/" or white space and match a listed element exactly, case
        // included. So "<b>" counts while "<B>", "<bx>" and a "<b" at the very end do not.
        if (end < text.size() && EndsTagName(text[end]) &&
            IsTitleElement(text.substr(name, end - name)))
            return true;
    }
    return false;
}

std::u16string HtmlFragmentText(std::u16string_view fragment) {
    return FragmentText(fragment).Text();
}
