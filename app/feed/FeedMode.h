#pragma once

// Feed mode's controller: it owns the sources the user set and what is known of them, the engine
// that asks them, the refresh's timer, the followed settings file, sources handed over by a later
// start, the tray icon's menu and hint, the Sources dialog, and the window's feed-mode pieces. It
// drives the form's rows and its timer; the form never calls it. One refresh runs at a time;
// whatever asks for another meanwhile (Refresh now, a change of sources) waits for its end, and a
// tick is skipped.

#include "FeedWindow.h"
#include "HttpEngine.h"
#include "SettingsFile.h"
#include "SourceHealth.h"
#include "SourceTimeOut.h"
#include "SourcesRun.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SourceRefresh;
class SourcesDialog;
class TForm1;

struct FeedSettings {
    QString SettingsFile;
    int IntervalMinutes = 1;
    // The sources came from the settings file, so an edit of it changes them.
    bool FollowsSettingsFile = false;
    bool Notify = false; // new headlines raise a desktop notification
    // Bound on one source's refresh: its page and the feed the page names, redirects included.
    std::chrono::milliseconds TimeOut = SourceTimeOut();
};

class FeedMode : public QObject {
    Q_OBJECT

public:
    // `sources` as the user set them (absolute http or https URLs, logins included), in order.
    FeedMode(TForm1& form, std::vector<std::string> sources, FeedSettings settings);
    ~FeedMode() override;

    // The start's refresh. The window shows once every source has answered, or once the others
    // have been silent for a grace after an answer while there are rows to show; the silent ones
    // join as they answer. A start with nothing to show says why in startFailed, and the window
    // stays hidden. A window already shown (the compiled-in page's, given sources by a later start)
    // shows the rows as they come.
    void Start(bool windowShown = false);
    // What the form's timer calls every interval.
    void Tick();
    // A refresh at once that asks again within max-age, never while a server asked to wait.
    void RefreshNow();
    void ShowSourcesDialog();
    // Sources from a later start, for this session: the settings file is not written or followed.
    void UseHandedOver(const QStringList& texts);
    bool Refreshing() const { return run_ != nullptr; }

signals:
    // A refresh has ended and its rows, if any, are shown.
    void refreshed();
    // The start's refresh ended with nothing to show: every source failed, none has rows cached.
    // `message` names each source and why it failed.
    void startFailed(const QString& message);

private:
    void BuildMenu();
    void Refresh(bool revalidate);
    void SourceDone();
    void RunFinished();
    void ShowWindow();
    void FailStart();
    void PublishRows();
    void NoteHealth(std::vector<SourceHealth> healths);
    std::vector<NamedHealth> NamedHealths() const;
    std::vector<QString> RowSourceNames() const;
    void SetSources(std::vector<std::string> sources);
    void WatchSettingsFile();
    void SettingsFileChanged();
    QString ApplyFromDialog(const FeedSetup& setup);
    void UseSetup(FeedSetup setup);
    void ApplyQueued();
    void Complain(const QString& problem);
    void UpdateHint();

    TForm1& form_;
    FeedSettings settings_;
    // As the user set them, logins included; the refreshes hold the addresses without them.
    std::vector<std::string> addresses_;
    std::vector<std::unique_ptr<SourceRefresh>> sources_;
    std::vector<SourceHealth> healths_;
    std::vector<std::string> names_;
    HttpEngine engine_;
    // Declared after what it borrows, so it ends first.
    std::unique_ptr<SourcesRun> run_;
    FeedWindow window_;
    QTimer grace_; // at start: how long the silent sources may keep the window away
    bool shown_ = false;
    bool startRun_ = false;
    std::optional<bool> queuedRefresh_; // asked during a run: revalidate or not
    std::optional<FeedSetup> queuedSetup_;
    QDateTime lastRefreshed_;
    QMenu menu_;
    QAction* showHide_ = nullptr;
    QFileSystemWatcher watcher_;
    QTimer settle_; // an editor's save is several changes in a row
    QPointer<SourcesDialog> dialog_;
    QString settingsProblem_;
};
