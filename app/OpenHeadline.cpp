// Opening a headline: a click on a row's bullet starts the browser registered for http on the
// link that the last refresh published for that row.

#include "OpenLink.h"
#include "Unit1.h"

namespace {

std::string LinkOfSelectedRow() {
    const std::int32_t row = Form1->SelectedRow;
    if (row < 1 || row > HeadlineRowCount)
        return {};
    return Form1->LinkLabels()[static_cast<std::size_t>(row - 1)]->Caption();
}

} // namespace

void OpenHeadline() {
    const std::string link = LinkOfSelectedRow();
    // A feed's row without a link has nothing to open; the compiled-in page starts the browser
    // on its empty link, as it always did.
    if (link.empty() && !Form1->SourceRefreshes.empty())
        return;
    OpenLink(link);
}

// An opened headline has been seen: its new mark goes.
void TForm1::ImageClick(std::int32_t Row) {
    SelectedRow = Row;
    if (!SourceRefreshes.empty() && Row >= 1 && Row <= HeadlineRowCount) {
        Unseen.Opened(std::size_t(Row - 1));
        ShowRowFacts();
    }
    OpenHeadline();
}
