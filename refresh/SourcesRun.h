#pragma once

// One refresh of every source the user set, on the GUI thread without ever blocking it: each due
// source's Get starts at once on the engine, answers are read on a pool no larger than the cores,
// and each source's outcome is reported as it arrives. No thread per source, no nested event loop,
// nothing polls.

#include "CachedMerge.h"
#include "SourceHealth.h"
#include "SourceRefresh.h"

#include <QObject>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

struct ReadingChannel;

// A start needs no option: Rows() always merges what every source has cached, and shows a wait's
// row where nothing is cached; whether a start failed is the caller's to judge by Healths().
struct RunOptions {
    // The user's own refresh (Refresh now): asked within max-age, never under a wait.
    bool Revalidate = false;
    // For each source, the page and the feed it names together, their readings included: a
    // source still under way then fails by its time-out, whatever it waits for.
    std::chrono::milliseconds TimeOut = std::chrono::seconds(30);
};

class SourcesRun : public QObject {
    Q_OBJECT

public:
    // `sources` (in the user's order) and `gets` stay where they are for as long as the run
    // lives; the run touches the sources on the GUI thread only.
    SourcesRun(std::vector<std::unique_ptr<SourceRefresh>>& sources, HttpGets& gets,
               RunOptions options);
    // Cancels what is still running and returns at once: the Gets are dropped, readings are told
    // to stop and their results dropped, and no signal comes after.
    ~SourcesRun() override;
    SourcesRun(const SourcesRun&) = delete;
    SourcesRun& operator=(const SourcesRun&) = delete;

    // Starts every due source's Get; once only. Signals come from the event loop, never from
    // within Start, so a handler may destroy the run.
    void Start();
    // Every source is done.
    bool Finished() const;
    // How each source fares as of now, in the user's order: one not done yet keeps its last.
    std::vector<SourceHealth> Healths() const;
    // The seven rows out of every source's last good rows (the merge of CachedMerge). Where no
    // source has any, the first source under a server's wait shows until when (WaitRows).
    SourceRows Rows() const;

signals:
    // `source` is done; its health and rows are in Healths() and Rows().
    void sourceDone(std::size_t source);
    // Every source is done; after the last sourceDone.
    void finished();

private slots:
    // On the GUI thread, woken by a reading that handed its result to the channel.
    void TakeReadings();

private:
    void Go(std::size_t source, SourceStep step);
    void StartGet(std::size_t source, HttpRequest request);
    void Answered(std::size_t source);
    void StartReading(std::size_t source, AnswerToRead answer);
    void Read(std::size_t source, ReadOutcome reading);
    void Ended(std::size_t source);
    void Report(std::size_t source);
    void ReportEndsOfStart();
    void TimeIsUp();

    std::vector<std::unique_ptr<SourceRefresh>>& Sources;
    HttpGets& Gets;
    RunOptions Options;
    std::vector<std::unique_ptr<HttpGet>> Running; // each source's Get under way
    std::vector<bool> Done;
    // From Start until the event loop reports the sources that ended meanwhile, in order.
    bool Deferring = false;
    std::vector<std::size_t> Deferred;
    std::stop_source Stop;
    std::shared_ptr<ReadingChannel> Channel; // readings hand their results back through it
};
