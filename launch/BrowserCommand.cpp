#include "BrowserCommand.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t MaxTextLength = CommandBufferSize - 1;

std::string_view UpToFirstZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

} // namespace

std::optional<std::string> BuildBrowserCommand(std::string_view registeredCommand,
                                               std::string_view link) {
    registeredCommand = UpToFirstZero(registeredCommand);
    link = UpToFirstZero(link);
    if (registeredCommand.size() < 2 || registeredCommand.size() > MaxTextLength) {
        return std::nullopt;
    }
    std::array<char, CommandBufferSize> buffer{};
    std::copy(registeredCommand.begin(), registeredCommand.end(), buffer.begin());

    // The first byte is skipped whatever it holds: it is normally the opening quote of the path. A
    // command shorter than two bytes has nothing to search, so it has no quote to end the path.
    const auto searchEnd = buffer.begin() + static_cast<std::ptrdiff_t>(registeredCommand.size());
    const auto quote = std::find(buffer.begin() + 1, searchEnd, '"');
    if (quote == searchEnd) {
        return std::nullopt;
    }
    const auto pathEnd = quote + 1;
    const auto pathLength = static_cast<std::size_t>(pathEnd - buffer.begin());
    if (pathLength + link.size() > MaxTextLength) {
        return std::nullopt;
    }
    std::fill(pathEnd, buffer.end(), '\0');
    std::copy(link.begin(), link.end(), pathEnd);
    return std::string(buffer.data());
}
