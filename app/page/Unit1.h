#pragma once

// The program's one form and the free functions of its unit. Code of the unit reaches the form and
// its components through Form1, inside the handlers too. With sources set the same window shows
// their rows: feed mode drives it through ShowRows and the events below, and the form knows
// nothing of feed mode.

#include "HeadlineRow.h"
#include "TApplication.h"
#include "TForm.h"
#include "TImage.h"
#include "TImageList.h"
#include "TLabel.h"
#include "TNMHTTP.h"
#include "TTimer.h"
#include "TTrayIcon.h"

#include <array>
#include <cstdint>
#include <functional>

class TForm1 : public TForm {
public:
    // Where the rows come from: the compiled-in page, which the form refreshes itself, or the
    // sources the user set, whose rows feed mode shows through ShowRows.
    enum class Rows { OfPage, OfSources };

    explicit TForm1(TApplication* Owner, Rows Origin = Rows::OfPage);

    // Created by the stored layout, in this order; the form owns them all.
    TLabel *Label8, *Label9, *Label10, *Label11, *Label12, *Label13, *Label14;
    TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    TImage *Image1, *Image2, *Image3, *Image4, *Image5, *Image6, *Image7;
    TNMHTTP* NMHTTP1;
    TTimer* Timer1;
    TTrayIcon* TrayIcon1;
    TImageList* ImageList1;

    void Timer1Timer(TObject* Sender);
    // The click on row Row's bullet (1 to 7), bound to each ImageN by the layout.
    void ImageClick(std::int32_t Row);
    void NMHTTP1InvalidHost(bool& Handled);
    void NMHTTP1Failure(CmdType Cmd);

    // Row N's title label and link label, N counted from 1 at index 0.
    std::array<TLabel*, HeadlineRowCount> TitleLabels() const;
    std::array<TLabel*, HeadlineRowCount> LinkLabels() const;
    // Row N's bullet, N counted from 1 at index 0.
    std::array<TImage*, HeadlineRowCount> Images() const;

    // Writes the seven titles into Label1-Label7 and the seven links into Label8-Label14, which
    // are the only store of the rows.
    void ShowRows(HeadlineRows rows);
    // Called with the row (0-based) whose headline is about to open.
    std::function<void(std::size_t row)> OnRowOpened;

    // From now on the rows are the sources', shown through ShowRows; the page is not refreshed,
    // and Timer1 calls whatever handler feed mode gives it.
    void ShowSourcesRows();
    Rows From;
    // The row whose bullet was clicked last (1 to 7); 0 until the first click.
    std::int32_t SelectedRow = 0;

private:
    void LoadLayout();
};

extern TForm1* Form1;

void UpdateHeadlines();
void OpenHeadline();
