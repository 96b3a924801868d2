// ExtractHeadlines on any page, raw and after EucToSjis: no fault, and every Title and Link is a
// piece of the page it was given (the row count is fixed by the result type). A deleted picture
// address joins the text around it, so a row may span the gap; pieces are checked only on pages
// from which no address is deleted.

#include "HeadlineParser.h"
#include "KanjiConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool LosesAPictureAddress(const std::string& page) {
    for (std::string_view url : StrippedImageUrls) {
        if (RemoveAllIgnoringCase(page, url).size() != page.size())
            return true;
    }
    return false;
}

void CheckRowsArePiecesOf(const std::string& page) {
    const HeadlineRows rows = ExtractHeadlines(page);
    if (LosesAPictureAddress(page))
        return;
    for (const HeadlineRow& row : rows) {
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
