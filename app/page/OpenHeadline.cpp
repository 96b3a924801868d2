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
    if (link.empty() && Form1->From == TForm1::Rows::OfSources)
        return;
    OpenLink(link);
}

void TForm1::ImageClick(std::int32_t Row) {
    SelectedRow = Row;
    if (OnRowOpened && Row >= 1 && Row <= HeadlineRowCount)
        OnRowOpened(std::size_t(Row - 1));
    OpenHeadline();
}
