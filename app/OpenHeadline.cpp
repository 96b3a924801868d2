// Opening a headline: a click on a row's bullet starts the browser registered for http on the
// link that the last refresh published for that row.

#include "OpenLink.h"
#include "Unit1.h"

std::int32_t SelectedRow = 0;

namespace {

std::string LinkOfSelectedRow() {
    if (SelectedRow < 1 || SelectedRow > 7)
        return {};
    return Form1->LinkLabels()[static_cast<std::size_t>(SelectedRow - 1)]->Caption();
}

} // namespace

void OpenHeadline() {
    OpenLink(LinkOfSelectedRow());
}

void TForm1::Image1Click(TObject* /*Sender*/) {
    SelectedRow = 1;
    OpenHeadline();
}

void TForm1::Image2Click(TObject* /*Sender*/) {
    SelectedRow = 2;
    OpenHeadline();
}

void TForm1::Image3Click(TObject* /*Sender*/) {
    SelectedRow = 3;
    OpenHeadline();
}

void TForm1::Image4Click(TObject* /*Sender*/) {
    SelectedRow = 4;
    OpenHeadline();
}

void TForm1::Image5Click(TObject* /*Sender*/) {
    SelectedRow = 5;
    OpenHeadline();
}

void TForm1::Image6Click(TObject* /*Sender*/) {
    SelectedRow = 6;
    OpenHeadline();
}

void TForm1::Image7Click(TObject* /*Sender*/) {
    SelectedRow = 7;
    OpenHeadline();
}
