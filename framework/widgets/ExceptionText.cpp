#include "ExceptionText.h"

#include "ByteRules.h"

namespace {

// Where the last character begins: walking from the start is the only way to tell a trail byte
// from a single-byte character, since trail bytes share their range with ASCII and katakana.
std::size_t LastCharacterStart(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        start = i;
        const bool pair = IsCp932LeadByte(text[i]) && i + 1 < text.size();
        i += pair ? 2 : 1;
    }
    return start;
}

} // namespace

std::string WithFullStop(std::string_view message) {
    std::string shown(message);
    if (message.empty())
        return shown;
    const std::string_view last = message.substr(LastCharacterStart(message));
    // char_traits<char> compares as unsigned bytes, as the rule wants.
    if (last.compare(".") > 0)
        shown += '.';
    return shown;
}

std::string ApplicationTitleFromPath(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = AsciiLower(title[i]);
    return title;
}
