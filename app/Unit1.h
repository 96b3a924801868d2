#pragma once

// The program's one form and the free functions of its unit. Code of the unit reaches the form and
// its components through Form1, inside the handlers too.

#include "FailingSources.h"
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
#include <memory>
#include <string>
#include <vector>

class FailureMark;
class SourceRefresh;

class TForm1 : public TForm {
public:
    // Sources: the addresses the user set (absolute http or https URLs in ASCII), in the user's
    // order; none for the compiled-in page.
    explicit TForm1(TApplication* Owner, std::vector<std::string> Sources = {});
    ~TForm1() override;

    // Created by the stored layout, in this order; the form owns them all.
    TLabel *Label8, *Label9, *Label10, *Label11, *Label12, *Label13, *Label14;
    TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    TImage *Image1, *Image2, *Image3, *Image4, *Image5, *Image6, *Image7;
    TNMHTTP* NMHTTP1;
    TTimer* Timer1;
    TTrayIcon* TrayIcon1;
    TImageList* ImageList1;
    // What the form remembers of each source the user set, in the user's order; none for the
    // compiled-in page.
    std::vector<std::unique_ptr<SourceRefresh>> SourceRefreshes;
    // How each source fared at its last refresh, and the names the user knows them by.
    std::vector<SourceHealth> SourceHealths;
    const std::vector<std::string> HeadlineSourceNames;
    // The mark of failing sources, in feed mode only.
    FailureMark* FailureMark1 = nullptr;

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

    // Takes each source's health after a refresh: logs each change, and shows the failing
    // sources in the icon's tooltip, the mark and the window's accessible description.
    void NoteSourceHealth(std::vector<SourceHealth> healths);
    std::vector<NamedHealth> NamedHealths() const;

    // The row whose bullet was clicked last (1 to 7); 0 until the first click.
    std::int32_t SelectedRow = 0;
    // True while the sources are refreshed at once, which leaves NMHTTP1 idle.
    bool RefreshingSources = false;
    // As the user set them, logins included: show SourceRefreshes' addresses instead.
    const std::vector<std::string> HeadlineSources;

private:
    void LoadLayout();
    void ShowSourceHealth();
};

extern TForm1* Form1;

void UpdateHeadlines();
void OpenHeadline();
