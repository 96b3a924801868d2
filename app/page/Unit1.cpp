/*
 * Builds the form from its stored layout and fills its rows. It also maps the seven rows to their
 * numbered labels and bullets, in the index order that the row functions rely on.
 */
#include "Unit1.h"

TForm1* Form1 = nullptr;

// The layout is loaded first, because both branches use its labels. In feed mode the page is not
// fetched here.
TForm1::TForm1(TApplication* Owner, Rows from) : TForm(Owner), From(from) {
    LoadLayout();
    if (From == Rows::OfSources) {
        ShowSourcesRows();
        return;
    }
    // The rows are filled before the user first sees them: the window is shown only after this.
    UpdateHeadlines();
}

void TForm1::ShowSourcesRows() {
    From = Rows::OfSources;
}

// Each index of rows also indexes the seven-slot arrays, so rows holds at most HeadlineRowCount
// entries. All titles are written before any link.
void TForm1::ShowRows(HeadlineRows rows) {
    const auto titles = TitleLabels();
    const auto links = LinkLabels();
    for (std::size_t row = 0; row < rows.size(); ++row)
        titles[row]->SetCaption(std::move(rows[row].Title), rows[row].TitleEncoding);
    for (std::size_t row = 0; row < rows.size(); ++row)
        links[row]->SetCaption(std::move(rows[row].Link));
}

std::array<TLabel*, HeadlineRowCount> TForm1::TitleLabels() const {
    return {Label1, Label2, Label3, Label4, Label5, Label6, Label7};
}

std::array<TImage*, HeadlineRowCount> TForm1::Images() const {
    return {Image1, Image2, Image3, Image4, Image5, Image6, Image7};
}

std::array<TLabel*, HeadlineRowCount> TForm1::LinkLabels() const {
    return {Label8, Label9, Label10, Label11, Label12, Label13, Label14};
}
