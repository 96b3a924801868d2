/*
 * Keeps one process-wide translator pointer for TextOf, which returns the English text unchanged
 * without one, and fills %1 to %9 slots in patterns.
 */
#include "TextOf.h"

#include <vector>

namespace {

TextTranslator installed = nullptr;

} // namespace

std::string TextOf(const char* context, const char* text) {
    return installed != nullptr ? installed(context, text) : std::string(text);
}

void SetTextTranslator(TextTranslator translator) {
    installed = translator;
}

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> parts) {
    const std::vector<std::string_view> filling(parts);
    std::string text;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char next = at + 1 < pattern.size() ? pattern[at + 1] : '\0';
        // E.g. "%3" with two parts gives index 2, which is not below 2, so "%3" is kept as it
        // stands.
        const auto index = static_cast<std::size_t>(next - '1');
        if (pattern[at] == '%' && next >= '1' && next <= '9' && index < filling.size()) {
            text += filling[index];
            ++at;
        } else {
            text += pattern[at];
        }
    }
    return text;
}
