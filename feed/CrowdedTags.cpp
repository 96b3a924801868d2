#include "CrowdedTags.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

namespace {

// Where a reading of a start tag stands after a character.
enum State : std::uint8_t {
    Open,        // just after "<"
    TagName,     // in the element's name
    Between,     // where an attribute's name may begin
    Name,        // in an attribute's name
    AfterName,   // blanks after a name, before a possible "="
    AfterEquals, // blanks after "=", before the value
    DoubleQuoted,
    SingleQuoted,
    Unquoted,
    Bogus, // what the parser skips up to the next blank: no name, no "=" and no quote counts
    StateCount,
};

constexpr int Dead = -1;

// libxml2's HTML parser reads a name this long and takes the characters after it for the name of
// another attribute: a tag of one long name holds as many attributes as the name has hundreds.
constexpr std::size_t HtmlNameLength = 100;

bool IsBlank(char32_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsAsciiLetter(char32_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsNameStart(char32_t c, TagSyntax syntax) {
    return IsAsciiLetter(c) || c == u'_' || c == u':' || (syntax == TagSyntax::Html && c == u'.') ||
           (syntax == TagSyntax::Xml && c >= 0x80);
}

bool IsNameCharacter(char32_t c, TagSyntax syntax) {
    return IsNameStart(c, syntax) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

struct Step {
    State Next;
    bool Alive = true;
    bool NewAttribute = false;
};

constexpr Step Ended{Open, false};

// Where a reading between attributes goes with c.
Step FromBetween(char32_t c, TagSyntax syntax) {
    if (IsBlank(c))
        return {Between};
    if (c == u'>')
        return Ended;
    if (IsNameStart(c, syntax))
        return {Name, true, true};
    return {Bogus};
}

Step Advance(State state, char32_t c, TagSyntax syntax) {
    switch (state) {
    case Open:
        return IsNameStart(c, syntax) ? Step{TagName} : Ended;
    case TagName:
        return IsNameCharacter(c, syntax) ? Step{TagName} : FromBetween(c, syntax);
    case Name:
        if (IsNameCharacter(c, syntax))
            return {Name};
        [[fallthrough]];
    case AfterName:
        if (IsBlank(c))
            return {AfterName};
        if (c == u'=')
            return {AfterEquals};
        return FromBetween(c, syntax);
    case AfterEquals:
        if (IsBlank(c))
            return {AfterEquals};
        if (c == u'"')
            return {DoubleQuoted};
        if (c == u'\'')
            return {SingleQuoted};
        return c == u'>' ? Ended : Step{Unquoted};
    case DoubleQuoted:
        return {c == u'"' ? Between : DoubleQuoted};
    case SingleQuoted:
        return {c == u'\'' ? Between : SingleQuoted};
    case Unquoted:
    case Bogus:
        if (IsBlank(c))
            return {Between};
        return c == u'>' ? Ended : Step{state};
    case Between:
    case StateCount:
        break;
    }
    return FromBetween(c, syntax);
}

// Whether a reading that stays in a name with c begins another attribute there. Readings began
// their names at different places of the run of name characters, and this counts every hundredth
// character of the run: a stretch of a hundred characters of any reading's name holds one.
bool SplitsName(State state, const Step& step, std::size_t nameRun, TagSyntax syntax) {
    return syntax == TagSyntax::Html && (state == Name || state == TagName) && step.Next == state &&
           nameRun > HtmlNameLength && nameRun % HtmlNameLength == 1;
}

// Every reading that one "<" or another began runs at once; readings that stand in the same state
// go on alike, so each state keeps only the largest count among them.
template <typename Text> bool Crowded(Text text, TagSyntax syntax, std::size_t limit) {
    std::array<int, StateCount> counts;
    counts.fill(Dead);
    bool reading = false;    // some reading runs: most text lies outside every tag
    std::size_t nameRun = 0; // name characters in a row up to c, c included
    for (const auto unit : text) {
        const auto c = static_cast<char32_t>(
            static_cast<std::make_unsigned_t<typename Text::value_type>>(unit));
        if (!reading && c != u'<')
            continue;
        nameRun = IsNameCharacter(c, syntax) ? nameRun + 1 : 0;
        std::array<int, StateCount> next;
        next.fill(Dead);
        for (std::size_t state = 0; state < StateCount; ++state) {
            if (counts[state] == Dead)
                continue;
            const Step step = Advance(static_cast<State>(state), c, syntax);
            if (!step.Alive)
                continue;
            const bool newAttribute =
                step.NewAttribute || SplitsName(static_cast<State>(state), step, nameRun, syntax);
            const int count = counts[state] + (newAttribute ? 1 : 0);
            if (static_cast<std::size_t>(count) > limit)
                return true;
            next[step.Next] = std::max(next[step.Next], count);
        }
        if (c == u'<')
            next[Open] = std::max(next[Open], 0);
        counts = next;
        reading = std::ranges::any_of(counts, [](int count) { return count != Dead; });
    }
    return false;
}

} // namespace

bool HoldsCrowdedTag(std::u16string_view text, TagSyntax syntax, std::size_t limit) {
    return Crowded(text, syntax, limit);
}

bool HoldsCrowdedTag(std::string_view text, TagSyntax syntax, std::size_t limit) {
    return Crowded(text, syntax, limit);
}
