// The refresh: fetch the portal page or the sources the user set, read them, and publish the seven
// rows into the form's labels, which are the only store of the rows.

#include "CacheRules.h"
#include "CachedMerge.h"
#include "Cp932Conversion.h"
#include "FeedConfig.h"
#include "FeedMode.h"
#include "RefreshRows.h"
#include "SourceRefresh.h"
#include "SourcesAtOnce.h"
#include "TApplication.h"
#include "TextOf.h"
#include "Unit1.h"

#include <algorithm>

namespace {

// "インターネットに接続できません" in code page 932.
const std::string NoConnectionMessage =
    "\x83\x43\x83\x93\x83\x5e\x81\x5b\x83\x6c\x83\x62\x83\x67\x82\xc9\x90\xda\x91\xb1\x82\xc5"
    "\x82\xab\x82\xdc\x82\xb9\x82\xf1";

void Publish(HeadlineRows rows) {
    const auto titles = Form1->TitleLabels();
    const auto links = Form1->LinkLabels();
    for (std::size_t row = 0; row < rows.size(); ++row)
        titles[row]->SetCaption(std::move(rows[row].Title), rows[row].TitleEncoding);
    for (std::size_t row = 0; row < rows.size(); ++row)
        links[row]->SetCaption(std::move(rows[row].Link));
    Form1->LastRefreshed = QDateTime::currentDateTime();
}

// The page (up to the body cap) is converted in the component's own buffer, which no one reads
// after this: a copy would double the refresh's memory for nothing.
std::optional<HeadlineRows> PageRows(TNMHTTP& http) {
    http.Get(std::string(PageUrl));
    return PageRowsToPublish(http.StatusCode, std::move(http.Body));
}

bool SeveralSources() {
    return Form1->SourceRefreshes.size() > 1;
}

// Before the window is up, a failure has nothing else to show than its box.
bool AtStart() {
    return TApplication::Instance().MainForm() == nullptr;
}

// How `source` fared at the refresh that just ended, `failure` being what its thread raised.
SourceHealth HealthAfter(const SourceRefresh& source, const std::string& failure) {
    if (!failure.empty())
        return {SourceHealth::State::Failing, Cp932ToUtf8(failure)};
    return source.Health();
}

bool Failing(const SourceHealth& health) {
    return health.What == SourceHealth::State::Failing;
}

std::string EverySourceFailedMessage() {
    std::string message = TextOf("Failure", "No source could be read:");
    for (const NamedHealth& source : Form1->NamedHealths())
        message += "\n" + Utf8ToCp932(NamedReason(source.Name, source.Health));
    return message;
}

// One source. Once the window is up a failure leaves the rows and is shown, not boxed; a start
// with nothing to show is a failed start whose box names the source.
void RefreshOneSource(TNMHTTP& http) {
    SourceRefresh& source = *Form1->SourceRefreshes.front();
    std::optional<HeadlineRows> rows;
    std::string failure;
    try {
        rows = source.Refresh(http);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        failure = error.Message;
    }
    Form1->NoteSourceHealth({HealthAfter(source, failure)});
    const SourceHealth& health = Form1->SourceHealths.front();
    if (AtStart() && Failing(health) && !rows)
        throw Exception(Utf8ToCp932(NamedReason(Form1->HeadlineSourceNames.front(), health)));
    if (rows) {
        Publish(std::move(*rows));
        Form1->RowsPublished(RowSources{0, 0, 0, 0, 0, 0, 0});
    }
}

// At start, how long a source still silent after the last answer of another may keep the window
// away: long enough for a slow feed, short enough that a dead one does not look like a hung start.
constexpr std::chrono::seconds LateSourceGrace(5);

// The newest items of all sources; a source that failed, was not asked or is still late takes
// part with its last good items.
void PublishMerged(bool ofStart) {
    std::vector<std::optional<CachedRows>> items;
    std::vector<std::string> addresses;
    for (const std::unique_ptr<SourceRefresh>& source : Form1->SourceRefreshes) {
        items.push_back(source->Items());
        addresses.push_back(source->Address());
    }
    SourceRows merged = MergeCachedRows(items, addresses);
    HeadlineRows rows;
    RowSources sources;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row] = std::move(merged[row].Row);
        sources[row] = merged[row].Source;
    }
    Publish(std::move(rows));
    Form1->RowsPublished(sources, ofStart);
}

bool AnyCached() {
    return std::ranges::any_of(Form1->SourceRefreshes,
                               [](const auto& source) { return source->Items().has_value(); });
}

// How each source fared at the refresh of `threads`; one still running keeps what it had.
std::vector<SourceHealth> HealthsAfter(const SourceThreads& threads) {
    const std::vector<std::string> failures = threads.Failures();
    std::vector<SourceHealth> healths = Form1->SourceHealths;
    for (std::size_t n = 0; n < failures.size(); ++n)
        if (!threads.Running(n))
            healths[n] = HealthAfter(*Form1->SourceRefreshes[n], failures[n]);
    return healths;
}

// A source the start stopped waiting for has answered: its rows join the others', and a failure
// is shown as any failure once the window is up.
void LateSourceAnswered(std::size_t source) {
    Form1->NoteSourceHealth(HealthsAfter(*Form1->LateSources));
    if (!Failing(Form1->SourceHealths[source]))
        PublishMerged(true); // its rows belong to the start's
    if (Form1->Feed)
        Form1->Feed->UpdateHint();
}

void KeepLateSources(std::unique_ptr<SourceThreads> threads) {
    Form1->LateSources = std::move(threads);
    Form1->LateSources->OnFinished([](std::size_t source) {
        TApplication::Instance().Guarded([source] { LateSourceAnswered(source); });
    });
}

// Only a start at which every source failed and none has cached items fails with a box. At
// start, a source late after the others have answered no longer holds the window.
void RefreshSeveralSources(TNMHTTP& http) {
    const bool start = AtStart();
    Form1->RefreshingSources = true;
    const struct Done {
        ~Done() { Form1->RefreshingSources = false; }
    } done;
    Form1->LateSources.reset();
    std::unique_ptr<SourceThreads> threads = RefreshAtOnce(
        Form1->SourceRefreshes, http, start ? std::optional(LateSourceGrace) : std::nullopt);
    Form1->NoteSourceHealth(HealthsAfter(*threads));
    const bool everyFailed = std::ranges::all_of(Form1->SourceHealths, Failing);
    if (everyFailed && start && !AnyCached())
        throw Exception(EverySourceFailedMessage());
    if (everyFailed && !start)
        return; // the rows stay as they were
    PublishMerged(false);
    if (threads->Running())
        KeepLateSources(std::move(threads));
}

} // namespace

void UpdateHeadlines() {
    TNMHTTP& http = *Form1->NMHTTP1;
    // A tick that falls due while a fetch waits is skipped: one refresh at a time.
    if (Form1->Refreshing())
        return;
    http.InputFileMode = false;
    // The hint tells of every refresh of feed mode, a failed one too.
    const struct HintAfter {
        ~HintAfter() {
            if (Form1->Feed)
                Form1->Feed->UpdateHint();
        }
    } hintAfter;
    if (SeveralSources())
        return RefreshSeveralSources(http);
    if (!Form1->SourceRefreshes.empty())
        return RefreshOneSource(http);
    if (std::optional<HeadlineRows> rows = PageRows(http))
        Publish(std::move(*rows));
}

// Marks run out and ages grow between refreshes too, also when the sources are not asked.
void TForm1::Timer1Timer(TObject* /*Sender*/) {
    if (!SourceRefreshes.empty())
        ShowRowFacts();
    UpdateHeadlines();
}

// In feed mode the first row belongs to a source, and a failure names its source where the
// failing sources are shown: no row says "no internet" for a missing feed or a login.
void TForm1::NMHTTP1InvalidHost(bool& /*Handled*/) {
    if (SourceRefreshes.empty())
        Label1->SetCaption(NoConnectionMessage);
}

void TForm1::NMHTTP1Failure(CmdType /*Cmd*/) {
    if (SourceRefreshes.empty())
        Label1->SetCaption(NoConnectionMessage);
}
