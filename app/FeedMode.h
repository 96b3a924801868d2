#pragma once

// What feed mode adds to the form: the tray icon's menu (Show/Hide, Refresh now, Sources…, Quit)
// and its hint, the Sources dialog, the settings file followed while it holds the sources, and
// sources handed over by a later start. The compiled-in page has none of it.

#include "SettingsFile.h"

#include <QFileSystemWatcher>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

class SourcesDialog;
class TForm1;

struct FeedSettings {
    QString SettingsFile;
    int IntervalMinutes = 1;
    // The sources came from the settings file, so an edit of it changes them.
    bool FollowsSettingsFile = false;
    bool Notify = false; // new headlines raise a desktop notification
};

class FeedMode : public QObject {
    Q_OBJECT

public:
    FeedMode(TForm1& form, FeedSettings settings);
    ~FeedMode() override;

    // A refresh at once that asks again within max-age, never while a server asked to wait.
    void RefreshNow();
    void ShowSourcesDialog();
    // Sources from a later start, for this session: the settings file is not written or followed.
    void UseHandedOver(const QStringList& texts);
    // The tooltip after a refresh or a change.
    void UpdateHint();

private:
    void BuildMenu();
    void WatchSettingsFile();
    void SettingsFileChanged();
    QString ApplyFromDialog(const FeedSetup& setup);
    void UseSetup(FeedSetup setup);
    void ApplyPending();
    void Complain(const QString& problem);

    TForm1& form_;
    FeedSettings settings_;
    QMenu menu_;
    QAction* showHide_ = nullptr;
    QFileSystemWatcher watcher_;
    QTimer settle_;  // an editor's save is several changes in a row
    QTimer pending_; // a setup waits for the running refresh to end
    std::optional<FeedSetup> pendingSetup_;
    QPointer<SourcesDialog> dialog_;
    QString settingsProblem_;
};
