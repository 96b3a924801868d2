#include "Start.h"

#include "FeedConfig.h"
#include "FeedMode.h"
#include "SettingsFile.h"
#include "SourcesDialog.h"
#include "TNMHTTP.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

// A start with nothing to show is a failed start: its box, then the end of the program.
void StartFeedMode(TApplication& application, std::vector<std::string> sources,
                   const FeedSettings& settings, std::unique_ptr<FeedMode>& feed) {
    application.CreateForm(Form1, TForm1::Rows::OfSources);
    feed = std::make_unique<FeedMode>(*Form1, std::move(sources), settings);
    QObject::connect(
        feed.get(), &FeedMode::startFailed, feed.get(),
        [&application](const QString& message) {
            application.ShowFailure(message.toStdString());
            application.Terminate();
        },
        Qt::QueuedConnection);
    feed->Start();
}

void UseSourcesInPageWindow(std::vector<std::string> sources, std::unique_ptr<FeedMode>& feed) {
    Form1->ShowSourcesRows();
    feed = std::make_unique<FeedMode>(*Form1, std::move(sources),
                                      FeedSettings{SettingsFilePath(), 1, false, false});
    feed->Start(true);
}

// Sources handed to the compiled-in page's window take its rows for the session; while the
// window is still being made (its first refresh runs), they wait for it.
using WaitingSources = std::shared_ptr<std::optional<std::vector<std::string>>>;

void FollowHandOver(TApplication& application, std::unique_ptr<FeedMode>& feed,
                    const WaitingSources& waiting) {
    application.OnHandOver = [&application, &feed, waiting](const QStringList& texts) {
        QString why;
        std::optional<std::vector<std::string>> sources = SourceList(texts, why);
        if (!sources || sources->empty())
            return; // only a start of ours hands over, and it checked them
        if (application.MainForm() == nullptr)
            *waiting = std::move(sources);
        else
            UseSourcesInPageWindow(std::move(*sources), feed);
    };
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

bool StartForm(TApplication& application, const StartChoice& choice,
               std::unique_ptr<FeedMode>& feed) {
    if (!choice.Sources.empty()) {
        StartFeedMode(
            application, choice.Sources,
            {SettingsFilePath(), choice.IntervalMinutes, choice.SourcesFromFile, choice.Notify},
            feed);
        return true;
    }
    const auto waiting = std::make_shared<std::optional<std::vector<std::string>>>();
    FollowHandOver(application, feed, waiting);
    try {
        application.CreateForm(Form1);
        if (*waiting)
            UseSourcesInPageWindow(std::move(**waiting), feed);
        return true;
    } catch (const EHostNotFound&) {
        // No page to show: the user is asked for sources instead.
    }
    application.OnHandOver = nullptr;
    const auto chosen = AskForSources();
    if (!chosen)
        return false;
    StartFeedMode(application, chosen->Sources,
                  {SettingsFilePath(), chosen->IntervalMinutes, true, chosen->Notify}, feed);
    return true;
}
