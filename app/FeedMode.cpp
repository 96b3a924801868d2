/*
 * Runs the feed-mode extras around the main form: the tray menu and hint, the Sources dialog,
 * following the settings file, and sources handed over by a later start. Every new setup, whether
 * from the dialog, the file or a hand-over, goes through UseSetup into pendingSetup_. ApplyPending
 * applies it only when no refresh runs, and until then the pending_ timer calls it again. Watcher
 * signals restart the single-shot settle_ timer, so a burst of writes leads to one read in
 * SettingsFileChanged. After each change UpdateHint rebuilds the tooltip from the form's sources,
 * waits, failures and any settings problem.
 */
#include "FeedMode.h"

#include "Cp932Text.h"
#include "FailingSources.h"
#include "HttpUrl.h"
#include "RefreshInterval.h"
#include "SettingsFile.h"
#include "SourceChoice.h"
#include "SourceRefresh.h"
#include "SourcesDialog.h"
#include "TrayHint.h"
#include "Unit1.h"

#include <QFileInfo>
#include <cstdio>

namespace {

// An editor's save is a few writes, renames and removals in a row: the file is read once they
// have settled.
constexpr int SettleMilliseconds = 300;
// How soon sources waiting for the running refresh try again.
constexpr int PendingRetryMilliseconds = 200;

// Whole seconds since the epoch as a local QDateTime; duration_cast drops any part of a second.
QDateTime LocalTime(TimePoint time) {
    return QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count());
}

// `asSet` is the source as the user set it, with any login.
SourceListing ListingOf(const std::string& asSet, const SourceRefresh& source,
                        const SourceHealth& health) {
    SourceListing listing{asSet, QString::fromStdString(source.FeedTitle()), {}, {}};
    // A default TimePoint marks a source with no success yet, and then LastSuccess stays empty.
    if (source.LastSuccess() != TimePoint{})
        listing.LastSuccess = LocalTime(source.LastSuccess());
    // A server's request to wait takes the place of the health text in the status column.
    if (const std::optional<TimePoint> until = source.AskedToWaitUntil())
        listing.Status = QCoreApplication::translate("FeedMode", "Asks to wait until %1")
                             .arg(QLocale().toString(LocalTime(*until), QLocale::ShortFormat));
    else
        listing.Status = SourceStatusText(health);
    return listing;
}

} // namespace

FeedMode::FeedMode(TForm1& form, FeedSettings settings)
    : form_(form), settings_(std::move(settings)), menu_(&form) {
    BuildMenu();
    form_.TrayIcon1->SetPopupMenu(&menu_);
    // Being single-shot and restarted by every watcher signal below, it fires once,
    // SettleMilliseconds after the last change.
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, [this] { SettingsFileChanged(); });
    pending_.setInterval(PendingRetryMilliseconds);
    connect(&pending_, &QTimer::timeout, this, [this] { ApplyPending(); });
    // qOverload picks the start() without arguments, which restarts the countdown at the set
    // interval.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_,
            qOverload<>(&QTimer::start));
    WatchSettingsFile();
    // Sources from a later start reach this object through OnHandOver; the destructor clears it
    // again, so no call reaches a destroyed FeedMode.
    TApplication::Instance().OnHandOver = [this](const QStringList& texts) {
        UseHandedOver(texts);
    };
    UpdateHint();
}

// Undoes the constructor's hooks into the application and the tray icon, which outlive this
// object.
FeedMode::~FeedMode() {
    TApplication::Instance().OnHandOver = nullptr;
    form_.TrayIcon1->SetPopupMenu(nullptr);
}

void FeedMode::BuildMenu() {
    // The one action whose text changes: it hides a shown, unminimised form, and otherwise
    // restores it.
    showHide_ = menu_.addAction(tr("&Hide"), this, [this] {
        if (form_.isVisible() && !form_.isMinimized())
            form_.hide();
        else
            TApplication::Instance().Restore();
    });
    menu_.addAction(tr("&Refresh now"), this, [this] { RefreshNow(); });
    menu_.addAction(tr("&Sources…"), this, [this] { ShowSourcesDialog(); });
    menu_.addSeparator();
    menu_.addAction(tr("&Quit"), this, [] { TApplication::Instance().Terminate(); });
    // The label is set as the menu opens, so it matches the form's state at that moment.
    connect(&menu_, &QMenu::aboutToShow, this, [this] {
        showHide_->setText(form_.isVisible() && !form_.isMinimized() ? tr("&Hide") : tr("Sho&w"));
    });
}

void FeedMode::RefreshNow() {
    if (form_.Refreshing())
        return; // the running refresh is the one asked for
    // Each source is told to revalidate on its next ask, then one refresh of all sources runs
    // through the application's Guarded.
    for (const std::unique_ptr<SourceRefresh>& source : form_.SourceRefreshes)
        source->RevalidateNext();
    TApplication::Instance().Guarded(UpdateHeadlines);
}

void FeedMode::ShowSourcesDialog() {
    // A dialog already open is brought forward rather than a second one opened; the QPointer turns
    // null once the dialog, deleted on close, is gone.
    if (dialog_ != nullptr) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    std::vector<SourceListing> sources;
    // The same index n reads HeadlineSources and SourceHealths, so both need an entry for each
    // SourceRefreshes index.
    for (std::size_t n = 0; n < form_.SourceRefreshes.size(); ++n)
        sources.push_back(
            ListingOf(form_.HeadlineSources[n], *form_.SourceRefreshes[n], form_.SourceHealths[n]));
    // The dialog starts from the current interval and notify flag. Its apply callback returns an
    // error text, which is empty on success.
    dialog_ = new SourcesDialog(
        sources, {{}, settings_.IntervalMinutes, settings_.Notify},
        [this](const FeedSetup& chosen) { return ApplyFromDialog(chosen); }, &form_);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

QString FeedMode::ApplyFromDialog(const FeedSetup& setup) {
    // The file is written first: if that fails, the reason goes back to the dialog and the running
    // setup stays as it is.
    if (const QString why = SaveFeedSetup(settings_.SettingsFile, setup); !why.isEmpty())
        return why;
    // The file now holds the sources, whatever they came from at start.
    settings_.FollowsSettingsFile = true;
    settingsProblem_.clear();
    // The file may have just been created by the save, and it is followed from now on, so the
    // watch is set up again.
    WatchSettingsFile();
    UseSetup(setup);
    return {};
}

void FeedMode::UseHandedOver(const QStringList& texts) {
    QString why;
    std::optional<std::vector<std::string>> sources = SourceList(texts, why);
    if (!sources || sources->empty())
        return; // only a start of ours hands over, and it checked them
    // A hand-over stops following the file and drops every watched path, so a later edit of the
    // file does not replace these sources.
    settings_.FollowsSettingsFile = false;
    if (const QStringList watched = watcher_.files() + watcher_.directories(); !watched.isEmpty())
        watcher_.removePaths(watched); // an empty list makes Qt warn
    // Only the sources change; the interval and the notify flag stay as they are.
    UseSetup({std::move(*sources), settings_.IntervalMinutes, settings_.Notify});
}

void FeedMode::UseSetup(FeedSetup setup) {
    // A newer setup replaces one that is still waiting, so only the last one is applied.
    pendingSetup_ = std::move(setup);
    ApplyPending();
}

void FeedMode::ApplyPending() {
    // With nothing waiting, the retry timer stops. During a refresh the repeating timer runs, and
    // this is tried again every PendingRetryMilliseconds.
    if (!pendingSetup_)
        return pending_.stop();
    if (form_.Refreshing())
        return pending_.start();
    pending_.stop();
    FeedSetup setup = std::move(*pendingSetup_);
    pendingSetup_.reset();
    settings_.IntervalMinutes = setup.IntervalMinutes;
    // The timer's interval is the number of minutes times RefreshIntervalMilliseconds().
    form_.Timer1->SetInterval(RefreshIntervalMilliseconds() * setup.IntervalMinutes);
    settings_.Notify = setup.Notify;
    form_.SetNotify(setup.Notify);
    // This is compared before SetSources takes the vector. A refresh starts at once only when the
    // sources differ, not for a change of interval or notify flag alone.
    const bool changed = setup.Sources != form_.HeadlineSources;
    form_.SetSources(std::move(setup.Sources));
    if (changed)
        TApplication::Instance().Guarded(UpdateHeadlines);
    UpdateHint();
}

// The folder is watched too: an editor that saves by renaming a new file over the old one
// replaces the file the watcher followed.
void FeedMode::WatchSettingsFile() {
    // Without following, nothing is watched, as UseHandedOver cleared it.
    if (!settings_.FollowsSettingsFile)
        return;
    const QString folder = QFileInfo(settings_.SettingsFile).absolutePath();
    // A path is added only when it is not watched yet, so repeated calls after each change add
    // nothing twice.
    if (!watcher_.directories().contains(folder))
        watcher_.addPath(folder);
    // A missing file cannot be watched; the folder watch sees it appear, and the next call adds
    // it.
    if (!watcher_.files().contains(settings_.SettingsFile) &&
        QFileInfo::exists(settings_.SettingsFile))
        watcher_.addPath(settings_.SettingsFile);
}

void FeedMode::SettingsFileChanged() {
    if (!settings_.FollowsSettingsFile)
        return;
    // The file is watched again first, since a save that renames a new file over the old one drops
    // it from the watcher.
    WatchSettingsFile();
    const StartChoice choice = ReadSettingsFile(settings_.SettingsFile);
    // A file that fails to parse leaves the running setup alone and only reports the problem.
    if (choice.What != StartChoice::Action::Run)
        return Complain(FromCp932(choice.Text));
    // An empty source list is reported rather than applied, so the running sources stay.
    if (choice.Sources.empty())
        return Complain(tr("%1 sets no source; the running ones stay until the next start")
                            .arg(settings_.SettingsFile));
    settingsProblem_.clear();
    const FeedSetup setup{choice.Sources, choice.IntervalMinutes, choice.Notify};
    // Only a real difference from what runs is applied, so a save without change, including the
    // one ApplyFromDialog just wrote, starts no refresh.
    if (setup != FeedSetup{form_.HeadlineSources, settings_.IntervalMinutes, settings_.Notify})
        UseSetup(setup);
    UpdateHint();
}

void FeedMode::Complain(const QString& problem) {
    // The same problem again is neither printed nor shown anew, so a file saved several times with
    // one fault logs it once.
    if (problem == settingsProblem_)
        return;
    settingsProblem_ = problem;
    std::fprintf(stderr, "marquel: %s\n", qUtf8Printable(problem));
    UpdateHint();
}

void FeedMode::UpdateHint() {
    TrayHintFacts facts;
    facts.SourceCount = form_.SourceRefreshes.size();
    facts.LastRefreshed = form_.LastRefreshed;
    for (const std::unique_ptr<SourceRefresh>& source : form_.SourceRefreshes) {
        // Each source that a server asked to wait is listed by its host, with the local time until
        // which it waits.
        if (const std::optional<TimePoint> until = source->AskedToWaitUntil())
            facts.Waits.push_back(
                {QString::fromStdString(HostOf(source->Address())), LocalTime(*until)});
    }
    facts.SettingsProblem = settingsProblem_;
    facts.Failing = FailingSourcesSummary(form_.NamedHealths());
    form_.TrayIcon1->SetHint(TrayHint(facts));
}
