// Feeds BuildBrowserCommand and SplitCommandLine arbitrary registered commands and links: the
// command line never exceeds the 511 bytes that the buffer holds, and a link that would reach the
// browser as an option is never let through. The first input byte says where the command ends.

#include "BrowserCommand.h"
#include "CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = data[0] < input.size() ? data[0] : input.size();
    const auto commandLine = BuildBrowserCommand(input.substr(0, split), input.substr(split));
    if (!commandLine) {
        return 0;
    }
    if (commandLine->size() >= CommandBufferSize) {
        __builtin_trap();
    }
    const auto args = SplitCommandLine(*commandLine);
    if (args && !args->Arguments.empty() && args->Arguments.front().starts_with('-')) {
        __builtin_trap();
    }
    return 0;
}
