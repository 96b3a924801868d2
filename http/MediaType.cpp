#include "MediaType.h"

#include "ByteRules.h"

namespace {

constexpr std::string_view Blanks = " \t";

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = AsciiLower(c);
    return lowered;
}

// The next ";"-separated part of rest, which is left after it.
std::string_view NextPart(std::string_view& rest) {
    std::size_t end = 0;
    bool quoted = false;
    while (end < rest.size() && (quoted || rest[end] != ';')) {
        if (rest[end] == '"')
            quoted = !quoted;
        else if (quoted && rest[end] == '\\')
            ++end;
        ++end;
    }
    const std::string_view part = rest.substr(0, std::min(end, rest.size()));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return Trim(part, Blanks);
}

std::string Unquoted(std::string_view value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return std::string(value);
    std::string text;
    for (std::size_t at = 1; at + 1 < value.size(); ++at) {
        if (value[at] == '\\' && at + 2 < value.size())
            ++at;
        text += value[at];
    }
    return text;
}

} // namespace

MediaType ParseMediaType(std::string_view contentType) {
    std::string_view rest = contentType;
    MediaType type;
    const std::string_view essence = NextPart(rest);
    if (essence.find('/') != std::string_view::npos)
        type.Essence = Lowered(essence);
    while (!rest.empty() && type.Charset.empty()) {
        const std::string_view parameter = NextPart(rest);
        const std::size_t equals = parameter.find('=');
        if (equals != std::string_view::npos &&
            EqualIgnoringAsciiCase(Trim(parameter.substr(0, equals), Blanks), "charset"))
            type.Charset = Unquoted(Trim(parameter.substr(equals + 1), Blanks));
    }
    return type;
}
