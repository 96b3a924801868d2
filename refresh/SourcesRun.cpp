#include "SourcesRun.h"

#include "Cp932Conversion.h"
#include "HttpWait.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <utility>

// Where readings hand their results to the run: the run's destructor closes it under the lock, so
// that no reading posts to a run that is going; a wake-up posted before dies with the run's events.
// The results themselves pass under the lock, where ThreadSanitizer sees them handed over, rather
// than inside Qt's event queue, which it cannot see.
struct ReadingChannel {
    std::mutex Lock;
    SourcesRun* Run = nullptr;
    std::vector<std::pair<std::size_t, ReadOutcome>> Results; // read, not taken yet

    void Deliver(std::size_t source, ReadOutcome reading) {
        const std::lock_guard lock(Lock);
        if (Run == nullptr)
            return;
        Results.emplace_back(source, std::move(reading));
        QMetaObject::invokeMethod(Run, "TakeReadings", Qt::QueuedConnection);
    }

    std::vector<std::pair<std::size_t, ReadOutcome>> Take() {
        const std::lock_guard lock(Lock);
        return std::exchange(Results, {});
    }
};

namespace {

struct ReadingJob {
    std::shared_ptr<ReadingChannel> Channel;
    std::size_t Source = 0;
    AnswerToRead Answer;
    std::stop_token Stop;
};

// How long the application's end waits for the readings under way.
constexpr int ReadingsEndMilliseconds = 50;

// One pool for every run: at most one reading per core, also while a cancelled run's readings
// stop. It outlives the runs, so that destroying one never waits for a reading. Each task of the
// pool reads the next job; the jobs pass under a lock of ours, which ThreadSanitizer sees, rather
// than inside the pool's queue, which it cannot see.
class ReadingDesk {
public:
    static ReadingDesk& Instance() {
        static ReadingDesk desk;
        return desk;
    }

    ~ReadingDesk() {
        Pool.waitForDone();
        const std::lock_guard lock(Lock);
        Jobs.clear();
    }

    void Start(ReadingJob job) {
        {
            const std::lock_guard lock(Lock);
            Jobs.push_back(std::move(job));
        }
        try {
            Pool.start([] { Instance().ReadNext(); });
        } catch (...) {
            const std::lock_guard lock(Lock);
            Jobs.pop_back(); // every job before it has its task
            throw;
        }
    }

private:
    // The readings under way end with the application: its runs have told them to stop, and once
    // it is gone the statics they use, Qt's among them, are being destroyed. One that a long token
    // keeps from looking at its stop is cut off with the process, as it holds nothing to save:
    // closing the window must not wait for it.
    ReadingDesk() {
        Pool.setMaxThreadCount(QThread::idealThreadCount());
        qAddPostRoutine([] {
            if (!Instance().Pool.waitForDone(ReadingsEndMilliseconds))
                std::_Exit(0);
        });
    }

    // On a reading thread: whatever happens, the result goes back (a reading that cannot even say
    // why it failed fails without a reason, which its source's refresh words).
    void ReadNext() {
        ReadingJob job = Next();
        ReadOutcome reading;
        try {
            reading = ReadAnswer(std::move(job.Answer), job.Stop);
        } catch (...) {
            reading = {{}, std::string()};
        }
        try {
            job.Channel->Deliver(job.Source, std::move(reading));
        } catch (...) {
            // Without memory nothing is handed back: the run's bound ends the source.
        }
    }

    ReadingJob Next() {
        const std::lock_guard lock(Lock);
        ReadingJob job = std::move(Jobs.front());
        Jobs.pop_front();
        return job;
    }

    std::mutex Lock;
    std::deque<ReadingJob> Jobs;
    QThreadPool Pool;
};

SourceRows RowsShownBy(const HeadlineRows& rows, std::size_t source) {
    SourceRows shown;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const HeadlineRow& row = rows[n];
        const bool empty = row.Title.empty() && row.Link.empty();
        shown[n] = {row, empty ? std::nullopt : std::optional(source), std::nullopt,
                    row.Link.empty() ? row.Title : row.Link};
    }
    return shown;
}

} // namespace

SourcesRun::SourcesRun(std::vector<std::unique_ptr<SourceRefresh>>& sources, HttpGets& gets,
                       RunOptions options)
    : Sources(sources), Gets(gets), Options(options), Running(sources.size()),
      Done(sources.size(), false), Channel(std::make_shared<ReadingChannel>()) {
    Channel->Run = this;
}

SourcesRun::~SourcesRun() {
    {
        const std::lock_guard lock(Channel->Lock);
        Channel->Run = nullptr;
    }
    Stop.request_stop();
}

void SourcesRun::Start() {
    const auto deadline = std::chrono::steady_clock::now() + Options.TimeOut;
    Deferring = true;
    for (std::size_t source = 0; source < Sources.size(); ++source)
        Go(source, Sources[source]->Begin(Options.Revalidate, deadline));
    QTimer::singleShot(0, this, &SourcesRun::ReportEndsOfStart);
    // The Gets end by the same bound; this one also ends readings, and a run that lost one.
    QTimer::singleShot(Options.TimeOut, Qt::PreciseTimer, this, &SourcesRun::TimeIsUp);
}

bool SourcesRun::Finished() const {
    return std::ranges::all_of(Done, [](bool done) { return done; });
}

std::vector<SourceHealth> SourcesRun::Healths() const {
    std::vector<SourceHealth> healths;
    for (const std::unique_ptr<SourceRefresh>& source : Sources)
        healths.push_back(source->Health());
    return healths;
}

SourceRows SourcesRun::Rows() const {
    std::vector<std::optional<CachedRows>> items;
    std::vector<std::string> addresses;
    for (const std::unique_ptr<SourceRefresh>& source : Sources) {
        items.push_back(source->Items());
        addresses.push_back(source->Address());
    }
    SourceRows rows = MergeCachedRows(items, addresses);
    if (rows.front().Source)
        return rows;
    for (std::size_t source = 0; source < Sources.size(); ++source)
        if (const std::optional<HeadlineRows> waiting = Sources[source]->WaitRows())
            return RowsShownBy(*waiting, source);
    return rows;
}

void SourcesRun::Go(std::size_t source, SourceStep step) {
    if (HttpRequest* request = std::get_if<HttpRequest>(&step))
        StartGet(source, std::move(*request));
    else if (AnswerToRead* answer = std::get_if<AnswerToRead>(&step))
        StartReading(source, std::move(*answer));
    else
        Ended(source); // the end's rows are among the source's, which Rows() merges
}

void SourcesRun::StartGet(std::size_t source, HttpRequest request) {
    HttpFailure failure{HttpFailureKind::Resources, {}};
    try {
        std::unique_ptr<HttpGet> get = Gets.Get(std::move(request));
        if (get) {
            connect(get.get(), &HttpGet::finished, this, [this, source] { Answered(source); });
            Running[source] = std::move(get);
            return;
        }
    } catch (...) {
        failure.Text = FailureTextOfCurrentException();
    }
    Go(source, Sources[source]->Answered({std::nullopt, std::move(failure)}));
}

void SourcesRun::Answered(std::size_t source) {
    std::unique_ptr<HttpGet> get = std::move(Running[source]);
    HttpOutcome outcome = get->TakeOutcome();
    get.release()->deleteLater(); // it is still emitting finished
    Go(source, Sources[source]->Answered(std::move(outcome)));
}

void SourcesRun::StartReading(std::size_t source, AnswerToRead answer) {
    try {
        ReadingDesk::Instance().Start({Channel, source, std::move(answer), Stop.get_token()});
    } catch (...) {
        Read(source, {{}, FailureTextOfCurrentException()});
    }
}

void SourcesRun::TakeReadings() {
    const QPointer<SourcesRun> alive(this);
    for (auto& [source, reading] : Channel->Take()) {
        if (!alive)
            return;
        Read(source, std::move(reading));
    }
}

void SourcesRun::Read(std::size_t source, ReadOutcome reading) {
    if (Done[source])
        return; // read after the bound
    Go(source, Sources[source]->Read(std::move(reading)));
}

void SourcesRun::Ended(std::size_t source) {
    Done[source] = true;
    if (Deferring)
        Deferred.push_back(source);
    else
        Report(source);
}

// A handler may destroy the run: nothing of it is touched once it is gone.
void SourcesRun::Report(std::size_t source) {
    const QPointer<SourcesRun> alive(this);
    emit sourceDone(source);
    if (alive && Finished())
        emit finished();
}

void SourcesRun::ReportEndsOfStart() {
    Deferring = false;
    const QPointer<SourcesRun> alive(this);
    for (const std::size_t source : std::exchange(Deferred, {})) {
        emit sourceDone(source);
        if (!alive)
            return;
    }
    if (Finished())
        emit finished();
}

void SourcesRun::TimeIsUp() {
    const std::string timedOut = HttpDeadline(Options.TimeOut).TimedOutMessage();
    const QPointer<SourcesRun> alive(this);
    for (std::size_t source = 0; source < Sources.size() && alive; ++source) {
        if (Done[source])
            continue;
        Running[source].reset();
        Go(source, Sources[source]->Answered(
                       {std::nullopt, HttpFailure{HttpFailureKind::TimedOut, timedOut}}));
    }
}
