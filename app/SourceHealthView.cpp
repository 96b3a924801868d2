// Where the user sees how the sources fare: a line in the log for each change, and the failing
// sources in the icon's tooltip, the window's mark and its accessible description. No box: a
// source that fails every minute must not take the keyboard from whatever the user is doing.

#include "FailureMark.h"
#include "FeedMode.h"
#include "Unit1.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(RefreshLog, "marquel.refresh")

void Log(const SourceHealth& now, const std::string& line) {
    if (now.What == SourceHealth::State::Failing)
        qCWarning(RefreshLog).noquote() << QString::fromStdString(line);
    else
        qCInfo(RefreshLog).noquote() << QString::fromStdString(line);
}

} // namespace

void TForm1::NoteSourceHealth(std::vector<SourceHealth> healths) {
    for (std::size_t n = 0; n < healths.size() && n < SourceHealths.size(); ++n)
        if (const auto line =
                HealthChangeLine(HeadlineSourceNames[n], SourceHealths[n], healths[n]))
            Log(healths[n], *line);
    SourceHealths = std::move(healths);
    ShowSourceHealth();
}

std::vector<NamedHealth> TForm1::NamedHealths() const {
    std::vector<NamedHealth> named;
    for (std::size_t n = 0; n < SourceHealths.size(); ++n)
        named.push_back({HeadlineSourceNames[n], SourceHealths[n]});
    return named;
}

void TForm1::ShowSourceHealth() {
    const std::vector<NamedHealth> named = NamedHealths();
    const QString details = FailingSourcesDetails(named);
    if (Feed)
        Feed->UpdateHint();
    else
        TrayIcon1->SetHint(FailingSourcesSummary(named));
    if (FailureMark1 != nullptr)
        FailureMark1->Show(details);
    setAccessibleDescription(details);
}
