#include "FeedMode.h"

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
#include <QLoggingCategory>
#include <algorithm>
#include <cstdio>

namespace {

Q_LOGGING_CATEGORY(RefreshLog, "marquel.refresh")

// An editor's save is a few writes, renames and removals in a row: the file is read once they
// have settled.
constexpr int SettleMilliseconds = 300;
// At start, how long a source still silent after the last answer of another may keep the window
// away: long enough for a slow feed, short enough that a dead one does not look like a hung start.
constexpr int LateSourceGraceMilliseconds = 5000;

QDateTime LocalTime(TimePoint time) {
    return QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count());
}

// `asSet` is the source as the user set it, with any login.
SourceListing ListingOf(const std::string& asSet, const SourceRefresh& source,
                        const SourceHealth& health) {
    SourceListing listing{asSet, QString::fromStdString(source.FeedTitle()), {}, {}};
    if (source.LastSuccess() != TimePoint{})
        listing.LastSuccess = LocalTime(source.LastSuccess());
    if (const std::optional<TimePoint> until = source.AskedToWaitUntil())
        listing.Status = QCoreApplication::translate("FeedMode", "Asks to wait until %1")
                             .arg(QLocale().toString(LocalTime(*until), QLocale::ShortFormat));
    else
        listing.Status = SourceStatusText(health);
    return listing;
}

bool Failing(const SourceHealth& health) {
    return health.What == SourceHealth::State::Failing;
}

std::vector<std::string> AddressesOf(const std::vector<std::unique_ptr<SourceRefresh>>& sources) {
    std::vector<std::string> addresses;
    for (const std::unique_ptr<SourceRefresh>& source : sources)
        addresses.push_back(source->Address());
    return addresses;
}

void Log(const SourceHealth& now, const std::string& line) {
    if (Failing(now))
        qCWarning(RefreshLog).noquote() << QString::fromStdString(line);
    else
        qCInfo(RefreshLog).noquote() << QString::fromStdString(line);
}

bool AnyCached(const std::vector<std::unique_ptr<SourceRefresh>>& sources) {
    return std::ranges::any_of(sources,
                               [](const auto& source) { return source->Items().has_value(); });
}

} // namespace

FeedMode::FeedMode(TForm1& form, std::vector<std::string> sources, FeedSettings settings)
    : form_(form), settings_(std::move(settings)), window_(form, settings_.Notify), menu_(&form) {
    SetSources(std::move(sources));
    BuildMenu();
    form_.TrayIcon1->SetPopupMenu(&menu_);
    form_.Timer1->SetInterval(RefreshIntervalMilliseconds() * settings_.IntervalMinutes);
    form_.Timer1->SetOnTimer([this](TObject*) { Tick(); });
    grace_.setSingleShot(true);
    grace_.setInterval(LateSourceGraceMilliseconds);
    connect(&grace_, &QTimer::timeout, this, [this] {
        PublishRows();
        ShowWindow();
    });
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, [this] { SettingsFileChanged(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_,
            qOverload<>(&QTimer::start));
    WatchSettingsFile();
    TApplication::Instance().OnHandOver = [this](const QStringList& texts) {
        UseHandedOver(texts);
    };
    UpdateHint();
}

FeedMode::~FeedMode() {
    TApplication::Instance().OnHandOver = nullptr;
    form_.Timer1->SetOnTimer(nullptr);
    form_.TrayIcon1->SetPopupMenu(nullptr);
}

void FeedMode::BuildMenu() {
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
    connect(&menu_, &QMenu::aboutToShow, this, [this] {
        showHide_->setText(form_.isVisible() && !form_.isMinimized() ? tr("&Hide") : tr("Sho&w"));
    });
}

// Marks run out and ages grow between refreshes too; a tick that falls due while a refresh runs
// is skipped.
void FeedMode::Tick() {
    window_.ShowRowFacts();
    if (!run_)
        Refresh(false);
}

void FeedMode::Start(bool windowShown) {
    shown_ = windowShown;
    if (!shown_)
        TApplication::Instance().HoldMainForm();
    startRun_ = true;
    Refresh(false);
}

void FeedMode::RefreshNow() {
    Refresh(true);
}

// One run at a time: a refresh asked for meanwhile runs once it has ended.
void FeedMode::Refresh(bool revalidate) {
    if (run_) {
        queuedRefresh_ = queuedRefresh_.value_or(false) || revalidate;
        return;
    }
    run_ =
        std::make_unique<SourcesRun>(sources_, engine_, RunOptions{revalidate, settings_.TimeOut});
    // Queued, so that the run is out of its own signals when its end deletes it.
    connect(run_.get(), &SourcesRun::sourceDone, this, &FeedMode::SourceDone, Qt::QueuedConnection);
    connect(run_.get(), &SourcesRun::finished, this, &FeedMode::RunFinished, Qt::QueuedConnection);
    run_->Start();
}

// At start, an answer with rows to show lets the window wait only a grace for the others; once
// the window is up, a late source of the start joins the rows.
void FeedMode::SourceDone() {
    if (!run_)
        return;
    NoteHealth(run_->Healths());
    if (!shown_ && AnyCached(sources_))
        grace_.start();
    else if (shown_ && startRun_)
        PublishRows();
}

// Only a start at which every source failed and none has rows cached fails; once the window is
// up, a refresh whose every source failed leaves the rows as they were.
void FeedMode::RunFinished() {
    NoteHealth(run_->Healths());
    grace_.stop();
    const bool everyFailed = std::ranges::all_of(healths_, Failing);
    if (!shown_ && everyFailed && !AnyCached(sources_))
        return FailStart();
    if (!everyFailed || !shown_)
        PublishRows();
    ShowWindow();
    startRun_ = false;
    run_.reset();
    UpdateHint();
    emit refreshed();
    ApplyQueued();
}

void FeedMode::ShowWindow() {
    if (std::exchange(shown_, true))
        return;
    TApplication::Instance().ShowMainForm();
}

// A failed start's message names the source, or with several every source.
void FeedMode::FailStart() {
    form_.Timer1->SetEnabled(false);
    std::string message;
    if (healths_.size() == 1) {
        message = NamedReason(names_.front(), healths_.front());
    } else {
        message = QCoreApplication::translate("Failure", "No source could be read:").toStdString();
        for (const NamedHealth& source : NamedHealths())
            message += "\n" + NamedReason(source.Name, source.Health);
    }
    run_.reset();
    emit startFailed(QString::fromStdString(message));
}

void FeedMode::PublishRows() {
    window_.Publish(run_->Rows(), RowSourceNames(), startRun_);
    lastRefreshed_ = QDateTime::currentDateTime();
}

std::vector<QString> FeedMode::RowSourceNames() const {
    std::vector<QString> names;
    for (const std::unique_ptr<SourceRefresh>& source : sources_)
        names.push_back(SourceName(source->FeedTitle(), source->Address()));
    return names;
}

// Each change is one line in the log; the failing sources show in the window and the tooltip.
void FeedMode::NoteHealth(std::vector<SourceHealth> healths) {
    for (std::size_t n = 0; n < healths.size() && n < healths_.size(); ++n)
        if (const auto line = HealthChangeLine(names_[n], healths_[n], healths[n]))
            Log(healths[n], *line);
    healths_ = std::move(healths);
    window_.ShowHealth(NamedHealths());
    UpdateHint();
}

std::vector<NamedHealth> FeedMode::NamedHealths() const {
    std::vector<NamedHealth> named;
    for (std::size_t n = 0; n < healths_.size(); ++n)
        named.push_back({names_[n], healths_[n]});
    return named;
}

// What is remembered of a source that stays is kept; a source that comes new starts afresh.
void FeedMode::SetSources(std::vector<std::string> sources) {
    std::vector<std::unique_ptr<SourceRefresh>> refreshes;
    std::vector<SourceHealth> healths;
    for (const std::string& source : sources) {
        // Set exactly as before, login included: a changed login takes effect at once.
        const auto index =
            static_cast<std::size_t>(std::ranges::find(addresses_, source) - addresses_.begin());
        const bool stays = index < sources_.size() && sources_[index];
        healths.push_back(stays ? healths_[index] : SourceHealth{});
        refreshes.push_back(stays ? std::move(sources_[index])
                                  : std::make_unique<SourceRefresh>(source));
    }
    for (const std::unique_ptr<SourceRefresh>& refresh : refreshes)
        refresh->Restart();
    sources_ = std::move(refreshes);
    healths_ = std::move(healths);
    names_ = SourceNames(AddressesOf(sources_));
    addresses_ = std::move(sources);
    window_.ShowHealth(NamedHealths());
}

void FeedMode::ShowSourcesDialog() {
    if (dialog_ != nullptr) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    std::vector<SourceListing> sources;
    for (std::size_t n = 0; n < sources_.size(); ++n)
        sources.push_back(ListingOf(addresses_[n], *sources_[n], healths_[n]));
    dialog_ = new SourcesDialog(
        sources, {{}, settings_.IntervalMinutes, settings_.Notify},
        [this](const FeedSetup& chosen) { return ApplyFromDialog(chosen); }, &form_);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

QString FeedMode::ApplyFromDialog(const FeedSetup& setup) {
    if (const QString why = SaveFeedSetup(settings_.SettingsFile, setup); !why.isEmpty())
        return why;
    // The file now holds the sources, whatever they came from at start.
    settings_.FollowsSettingsFile = true;
    settingsProblem_.clear();
    WatchSettingsFile();
    UseSetup(setup);
    return {};
}

void FeedMode::UseHandedOver(const QStringList& texts) {
    QString why;
    std::optional<std::vector<std::string>> sources = SourceList(texts, why);
    if (!sources || sources->empty())
        return; // only a start of ours hands over, and it checked them
    settings_.FollowsSettingsFile = false;
    if (const QStringList watched = watcher_.files() + watcher_.directories(); !watched.isEmpty())
        watcher_.removePaths(watched);
    UseSetup({std::move(*sources), settings_.IntervalMinutes, settings_.Notify});
}

// Applied at once, or at the end of the running refresh, which borrows the sources.
void FeedMode::UseSetup(FeedSetup setup) {
    queuedSetup_ = std::move(setup);
    if (!run_)
        ApplyQueued();
}

void FeedMode::ApplyQueued() {
    bool refresh = queuedRefresh_.has_value();
    const bool revalidate = queuedRefresh_.value_or(false);
    queuedRefresh_.reset();
    if (queuedSetup_) {
        FeedSetup setup = std::move(*queuedSetup_);
        queuedSetup_.reset();
        settings_.IntervalMinutes = setup.IntervalMinutes;
        form_.Timer1->SetInterval(RefreshIntervalMilliseconds() * setup.IntervalMinutes);
        settings_.Notify = setup.Notify;
        window_.SetNotify(setup.Notify);
        refresh = refresh || setup.Sources != addresses_;
        SetSources(std::move(setup.Sources));
        UpdateHint();
    }
    if (refresh)
        Refresh(revalidate);
}

// The folder is watched too: an editor that saves by renaming a new file over the old one
// replaces the file the watcher followed.
void FeedMode::WatchSettingsFile() {
    if (!settings_.FollowsSettingsFile)
        return;
    const QString folder = QFileInfo(settings_.SettingsFile).absolutePath();
    if (!watcher_.directories().contains(folder))
        watcher_.addPath(folder);
    if (!watcher_.files().contains(settings_.SettingsFile) &&
        QFileInfo::exists(settings_.SettingsFile))
        watcher_.addPath(settings_.SettingsFile);
}

void FeedMode::SettingsFileChanged() {
    if (!settings_.FollowsSettingsFile)
        return;
    WatchSettingsFile();
    const StartChoice choice = ReadSettingsFile(settings_.SettingsFile);
    if (choice.What != StartChoice::Action::Run)
        return Complain(QString::fromStdString(choice.Text));
    if (choice.Sources.empty())
        return Complain(tr("%1 sets no source; the running ones stay until the next start")
                            .arg(settings_.SettingsFile));
    settingsProblem_.clear();
    const FeedSetup setup{choice.Sources, choice.IntervalMinutes, choice.Notify};
    if (setup != FeedSetup{addresses_, settings_.IntervalMinutes, settings_.Notify})
        UseSetup(setup);
    UpdateHint();
}

void FeedMode::Complain(const QString& problem) {
    if (problem == settingsProblem_)
        return;
    settingsProblem_ = problem;
    std::fprintf(stderr, "marquel: %s\n", qUtf8Printable(problem));
    UpdateHint();
}

void FeedMode::UpdateHint() {
    TrayHintFacts facts;
    facts.SourceCount = sources_.size();
    facts.LastRefreshed = lastRefreshed_;
    for (const std::unique_ptr<SourceRefresh>& source : sources_) {
        if (const std::optional<TimePoint> until = source->AskedToWaitUntil())
            facts.Waits.push_back(
                {QString::fromStdString(HostOf(source->Address())), LocalTime(*until)});
    }
    facts.SettingsProblem = settingsProblem_;
    facts.Failing = FailingSourcesSummary(NamedHealths());
    form_.TrayIcon1->SetHint(TrayHint(facts));
}
