#include "Unit1.h"

#include "FailureMark.h"
#include "SourceRefresh.h"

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

TForm1::TForm1(TApplication* Owner, std::vector<std::string> Sources)
    : TForm(Owner), SourceRefreshes(RefreshesOf(Sources)), SourceHealths(SourceRefreshes.size()),
      HeadlineSourceNames(SourceNames(AddressesOf(SourceRefreshes))),
      HeadlineSources(std::move(Sources)) {
    LoadLayout();
    if (!SourceRefreshes.empty())
        FailureMark1 = new FailureMark(this);
    // The rows are filled before the user first sees them: the window is shown only after this.
    UpdateHeadlines();
}

TForm1::~TForm1() = default;

std::array<TLabel*, HeadlineRowCount> TForm1::TitleLabels() const {
    return {Label1, Label2, Label3, Label4, Label5, Label6, Label7};
}

std::array<TImage*, HeadlineRowCount> TForm1::Images() const {
    return {Image1, Image2, Image3, Image4, Image5, Image6, Image7};
}

std::array<TLabel*, HeadlineRowCount> TForm1::LinkLabels() const {
    return {Label8, Label9, Label10, Label11, Label12, Label13, Label14};
}
