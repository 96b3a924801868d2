#include "Start.h"

#include "FeedConfig.h"
#include "FeedMode.h"
#include "SettingsFile.h"
#include "SourcesDialog.h"
#include "TNMHTTP.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QUrl>
#include <cstring>

namespace {

void StartFeedMode(TApplication& application, const std::vector<std::string>& sources,
                   const FeedSettings& settings) {
    application.CreateForm(Form1, sources, settings.Notify);
    Form1->StartFeedMode(settings);
}

// The dialog in place of the failed start's box; the setup it gives, none when cancelled.
std::optional<FeedSetup> AskForSources() {
    std::optional<FeedSetup> chosen;
    const QString path = SettingsFilePath();
    SourcesDialog dialog({}, {}, [&](const FeedSetup& setup) {
        const QString why = SaveFeedSetup(path, setup);
        if (why.isEmpty())
            chosen = setup;
        return why;
    });
    const QString host = QUrl(QString::fromUtf8(PageUrl.data(), PageUrl.size())).host();
    dialog.SetIntroduction(QCoreApplication::translate(
                               "Start", "The built-in page on %1 cannot be reached: add the "
                                        "address of a news feed (RSS or Atom), or of a page that "
                                        "names one, to show its headlines.")
                               .arg(host));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return chosen;
}

} // namespace

bool StartForm(TApplication& application, const StartChoice& choice) {
    if (!choice.Sources.empty()) {
        StartFeedMode(
            application, choice.Sources,
            {SettingsFilePath(), choice.IntervalMinutes, choice.SourcesFromFile, choice.Notify});
        return true;
    }
    try {
        application.CreateForm(Form1);
        return true;
    } catch (const ESockError& error) {
        if (std::strcmp(error.what(), TNMHTTP::NullRemoteAddress) != 0)
            throw;
    }
    const auto chosen = AskForSources();
    if (!chosen)
        return false;
    StartFeedMode(application, chosen->Sources,
                  {SettingsFilePath(), chosen->IntervalMinutes, true, chosen->Notify});
    return true;
}
