#pragma once

// The program's one form and the free functions of its unit. Code of the unit reaches the form and
// its components through Form1, inside the handlers too.

#include "FailingSources.h"
#include "HeadlineRow.h"
#include "NewHeadlines.h"
#include "RowHints.h"
#include "TApplication.h"
#include "TForm.h"
#include "TImage.h"
#include "TImageList.h"
#include "TLabel.h"
#include "TNMHTTP.h"
#include "TNotifier.h"
#include "TShape.h"
#include "TTimer.h"
#include "TTrayIcon.h"
#include "WindowState.h"

#include <QDateTime>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;
class FailureMark;
class FeedMode;
struct FeedSettings;
class SourceRefresh;

// Each row's source, by its place among the form's sources; none for a row without an item.
using RowSources = std::array<std::optional<std::size_t>, HeadlineRowCount>;

class TForm1 : public TForm {
public:
    // Sources: the addresses the user set (absolute http or https URLs in ASCII), in the user's
    // order; none for the compiled-in page. Notify: new headlines raise a desktop notification.
    explicit TForm1(TApplication* Owner, std::vector<std::string> Sources = {},
                    bool Notify = false);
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
    // With sources set: the mark beside each row whose headline is new, row 1 at index 0, and
    // the notifier when the user asked for notifications. None for the compiled-in page.
    std::array<TShape*, HeadlineRowCount> NewMarks{};
    TNotifier* Notifier = nullptr;
    // How each source fared at its last refresh, and the names the user knows them by.
    std::vector<SourceHealth> SourceHealths;
    std::vector<std::string> HeadlineSourceNames;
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

    // With sources set, after each refresh that published rows: what the rows are, which of
    // them are new, and the notification of those.
    void RowsPublished(const RowSources& sources);
    // With sources set: the new marks and the rows' descriptions as of now.
    void ShowRowFacts();
    // The tooltip for a point of the window: the hint of the row whose bullet or title is there.
    QString HintAt(QPoint point) const;
    // Takes each source's health after a refresh: logs each change, and shows the failing
    // sources in the icon's tooltip, the mark and the window's accessible description.
    void NoteSourceHealth(std::vector<SourceHealth> healths);
    std::vector<NamedHealth> NamedHealths() const;

    // The row whose bullet was clicked last (1 to 7); 0 until the first click.
    std::int32_t SelectedRow = 0;
    // True while the sources are refreshed at once, which leaves NMHTTP1 idle.
    bool RefreshingSources = false;
    // As the user set them, logins included: show SourceRefreshes' addresses instead.
    std::vector<std::string> HeadlineSources;
    // When rows were last published; invalid before.
    QDateTime LastRefreshed;
    // The tray menu, the dialog and the followed settings file of feed mode; null for the page.
    std::unique_ptr<FeedMode> Feed;

    // Gives the form feed mode's controls and refreshes every intervalMinutes refresh intervals.
    void StartFeedMode(const FeedSettings& settings);
    // True while a refresh runs: the sources may not change under it.
    bool Refreshing() const;
    // From now on the rows come from sources; what is remembered of a source that stays is kept.
    void SetSources(std::vector<std::string> Sources);
    // Whether a refresh that brings new headlines raises a desktop notification.
    void SetNotify(bool Notify);

private:
    void LoadLayout();
    void LoadSourcesLayout(bool notify);
    void PlaceAsRemembered();
    void CreateNewMarks();
    RowFacts FactsOf(std::size_t row, std::optional<std::size_t> source) const;
    void Announce(const std::vector<std::size_t>& rows);
    void FitTitlesToWidth();
    void RememberPlace();

    std::array<RowFacts, HeadlineRowCount> Facts;
    NewHeadlines Unseen;
    QTimer* PlaceSaver = nullptr;
    WindowPlace SavedPlace;
    void ShowSourceHealth();
};

extern TForm1* Form1;

void UpdateHeadlines();
void OpenHeadline();
