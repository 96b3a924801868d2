/*
 * Builds and rebuilds the form's per-source state. The constructor makes one SourceRefresh per
 * address, a default health for each and their display names, then fills the rows. SetSources
 * swaps in a new source list while keeping the refresh object and health of each address that
 * stays. The three row accessors map row N to its widgets at index N-1.
 */
#include "Unit1.h"

#include "FailureMark.h"
#include "FeedMode.h"
#include "RefreshInterval.h"
#include "SourceRefresh.h"
#include "SourcesAtOnce.h"

#include <QTimer>
#include <algorithm>

TForm1* Form1 = nullptr;

namespace {

std::vector<std::unique_ptr<SourceRefresh>> RefreshesOf(const std::vector<std::string>& sources) {
    std::vector<std::unique_ptr<SourceRefresh>> refreshes;
    for (const std::string& source : sources)
        refreshes.push_back(std::make_unique<SourceRefresh>(source));
    return refreshes;
}

std::vector<std::string> AddressesOf(const std::vector<std::unique_ptr<SourceRefresh>>& refreshes) {
    std::vector<std::string> addresses;
    for (const std::unique_ptr<SourceRefresh>& refresh : refreshes)
        addresses.push_back(refresh->Address());
    return addresses;
}

} // namespace

// The initialisers rely on member order: SourceHealths and HeadlineSourceNames read
// SourceRefreshes, and Sources is moved into HeadlineSources only after RefreshesOf has read it.
TForm1::TForm1(TApplication* Owner, std::vector<std::string> Sources, bool Notify)
    : TForm(Owner), SourceRefreshes(RefreshesOf(Sources)), SourceHealths(SourceRefreshes.size()),
      HeadlineSourceNames(SourceNames(AddressesOf(SourceRefreshes))),
      HeadlineSources(std::move(Sources)) {
    // The stored layout comes first because PlaceAsRemembered takes its position and width, and
    // CreateNewMarks places each mark by its bullet's y.
    LoadLayout();
    if (!SourceRefreshes.empty()) {
        LoadSourcesLayout(Notify);
        FailureMark1 = new FailureMark(this);
    }
    // The rows are filled before the user first sees them: the window is shown only after this.
    UpdateHeadlines();
}

// A place the user set just before the end is kept too.
TForm1::~TForm1() {
    if (PlaceSaver && PlaceSaver->isActive())
        RememberPlace();
}

void TForm1::StartFeedMode(const FeedSettings& settings) {
    // The timer fires once every IntervalMinutes refresh intervals; with 5, after five intervals.
    Timer1->SetInterval(RefreshIntervalMilliseconds() * settings.IntervalMinutes);
    Feed = std::make_unique<FeedMode>(*this, settings);
}

bool TForm1::Refreshing() const {
    return NMHTTP1->Busy() || RefreshingSources || (LateSources && LateSources->Running());
}

void TForm1::SetSources(std::vector<std::string> Sources) {
    LateSources.reset(); // the sources it holds may go; callers wait while a refresh runs
    std::vector<std::unique_ptr<SourceRefresh>> refreshes;
    std::vector<SourceHealth> healths;
    for (const std::string& source : Sources) {
        // Set exactly as before, login included: a changed login takes effect at once.
        const auto index = static_cast<std::size_t>(std::ranges::find(HeadlineSources, source) -
                                                    HeadlineSources.begin());
        // The null check matters because an entry already moved out is null. If an address appears
        // twice, its second copy gets a fresh refresh. For old [A,B] and new [B,C], B keeps its
        // refresh and health; C starts fresh.
        const bool stays = index < SourceRefreshes.size() && SourceRefreshes[index];
        healths.push_back(stays ? SourceHealths[index] : SourceHealth{});
        refreshes.push_back(stays ? std::move(SourceRefreshes[index])
                                  : std::make_unique<SourceRefresh>(source));
    }
    for (const std::unique_ptr<SourceRefresh>& refresh : refreshes)
        refresh->Restart();
    SourceRefreshes = std::move(refreshes);
    SourceHealths = std::move(healths);
    HeadlineSourceNames = SourceNames(AddressesOf(SourceRefreshes));
    HeadlineSources = std::move(Sources);
    // A page window that is handed sources gets its failure mark here, once.
    if (FailureMark1 == nullptr && !SourceRefreshes.empty())
        FailureMark1 = new FailureMark(this);
    ShowSourceHealth();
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
