#pragma once

// The program's one form and the free functions of its unit. Code of the unit reaches the form and
// its components through Form1, inside the handlers too.

#include "HeadlineParser.h"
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

class SourceRefresh;

class TForm1 : public TForm {
public:
    explicit TForm1(TApplication* Owner);
    ~TForm1() override;

    // Created by the stored layout, in this order; the form owns them all.
    TLabel *Label8, *Label9, *Label10, *Label11, *Label12, *Label13, *Label14;
    TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    TImage *Image1, *Image2, *Image3, *Image4, *Image5, *Image6, *Image7;
    TNMHTTP* NMHTTP1;
    TTimer* Timer1;
    TTrayIcon* TrayIcon1;
    TImageList* ImageList1;
    // What the form remembers of the source the user set; none for the compiled-in page.
    std::unique_ptr<SourceRefresh> Source;

    void Timer1Timer(TObject* Sender);
    void Image1Click(TObject* Sender);
    void Image2Click(TObject* Sender);
    void Image3Click(TObject* Sender);
    void Image4Click(TObject* Sender);
    void Image5Click(TObject* Sender);
    void Image6Click(TObject* Sender);
    void Image7Click(TObject* Sender);
    void NMHTTP1InvalidHost(bool& Handled);
    void NMHTTP1Failure(CmdType Cmd);

    // Row N's title label and link label, N counted from 1 at index 0.
    std::array<TLabel*, HeadlineRowCount> TitleLabels() const;
    std::array<TLabel*, HeadlineRowCount> LinkLabels() const;

private:
    void LoadLayout();
};

extern TForm1* Form1;

// The row whose bullet was clicked last (1 to 7); 0 until the first click.
extern std::int32_t SelectedRow;

// The source the user set (an absolute http or https URL in ASCII), set once before the form is
// created; empty for the compiled-in page.
extern std::string HeadlineSource;

void UpdateHeadlines();
void OpenHeadline();
