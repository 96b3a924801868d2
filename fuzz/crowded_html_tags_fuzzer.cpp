// The bound on attributes against libxml2's HTML parser: where the scan finds no tag of more than
// Limit attributes, the parser gives none more. A small limit lets short inputs reach it.

#include "CrowdedTags.h"
#include "HtmlScan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::size_t Limit = 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!HoldsCrowdedTag(bytes, TagSyntax::Html, Limit) && MostAttributesOnATag(bytes) > Limit)
        std::abort();
    return 0;
}
