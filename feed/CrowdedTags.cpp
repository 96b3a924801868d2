#include "CrowdedTags.h"

#include <algorithm>
#include <array>
#include <bit>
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

// libxml2's HTML parser reads a name, the tag's or an attribute's, this long at most and goes on
// after it as between attributes: one long name makes as many attributes as it has hundreds.
constexpr std::size_t HtmlNameLength = 100;

// Both parsers take these four for blanks and no more: a form feed after "=" begins the value,
// which then holds the name after it.
bool IsBlank(char32_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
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

// Where a reading goes with c, the nameRun-th name character in a row (0: no name character). A
// name begins where its run does, so in HTML the run's every hundredth character ends a name, the
// tag's or an attribute's, and is read as between attributes: a letter begins another attribute,
// which may take an "=" and a value, and a digit or "-" is text skipped to the next blank.
Step StepWith(State state, char32_t c, std::size_t nameRun, TagSyntax syntax) {
    const bool endsName = syntax == TagSyntax::Html && (state == Name || state == TagName) &&
                          nameRun > HtmlNameLength && nameRun % HtmlNameLength == 1;
    return endsName ? FromBetween(c, syntax) : Advance(state, c, syntax);
}

// Every reading that one "<" or another began runs at once; readings that stand in the same state
// go on alike, so each state keeps only the largest count among them. The states that hold a
// reading are bits of a mask, so a character costs a step for each reading, not for each state:
// inside a tag one reading runs nearly always, and outside every tag none does.
template <typename Text> bool Crowded(Text text, TagSyntax syntax, std::size_t limit) {
    std::array<std::array<int, StateCount>, 2> tables{}; // the counts before c and after it
    std::size_t before = 0;
    unsigned live = 0;       // a bit for each state that holds a reading
    std::size_t nameRun = 0; // name characters in a row up to c, c included
    for (const auto unit : text) {
        const auto c = static_cast<char32_t>(
            static_cast<std::make_unsigned_t<typename Text::value_type>>(unit));
        if (live == 0 && c != u'<')
            continue;
        nameRun = IsNameCharacter(c, syntax) ? nameRun + 1 : 0;
        const std::array<int, StateCount>& counts = tables[before];
        std::array<int, StateCount>& next = tables[1 - before];
        unsigned nextLive = 0;
        for (unsigned states = live; states != 0; states &= states - 1) {
            const auto state = static_cast<State>(std::countr_zero(states));
            const Step step = StepWith(state, c, nameRun, syntax);
            if (!step.Alive)
                continue;
            const int count = counts[state] + (step.NewAttribute ? 1 : 0);
            if (static_cast<std::size_t>(count) > limit)
                return true;
            const unsigned bit = 1u << step.Next;
            next[step.Next] = (nextLive & bit) != 0 ? std::max(next[step.Next], count) : count;
            nextLive |= bit;
        }
        if (c == u'<') {
            next[Open] = (nextLive & (1u << Open)) != 0 ? next[Open] : 0;
            nextLive |= 1u << Open;
        }
        before = 1 - before;
        live = nextLive;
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
