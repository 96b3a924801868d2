// ExtractHeadlines on any page, raw and after EucToSjis: no fault, and every Title and Link is a
// piece of the page it was given (the row count is fixed by the result type).

#include "HeadlineParser.h"
#include "KanjiConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckRowsArePiecesOf(const std::string& page) {
    for (const HeadlineRow& row : ExtractHeadlines(page)) {
        if (page.find(row.Title) == std::string::npos || page.find(row.Link) == std::string::npos)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    CheckRowsArePiecesOf(page);
    CheckRowsArePiecesOf(EucToSjis(page));
    return 0;
}
