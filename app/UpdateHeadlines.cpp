// The refresh: fetch the portal page or the sources the user set, read them, and publish the seven
// rows into the form's labels, which are the only store of the rows.

#include "CacheRules.h"
#include "CachedMerge.h"
#include "FeedConfig.h"
#include "FeedMode.h"
#include "RefreshRows.h"
#include "SourceRefresh.h"
#include "SourcesAtOnce.h"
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

// How `source` fared at the refresh that just ended, `failure` being what it raised.
SourceHealth HealthAfter(const SourceRefresh& source, const std::string& failure) {
    if (!failure.empty())
        return {SourceHealth::State::Failing, failure};
    if (!source.FailedStatus().empty())
        return {SourceHealth::State::Failing, source.FailedStatus()};
    if (const std::optional<TimePoint> until = source.AskedToWaitUntil())
        return {SourceHealth::State::Waiting, WaitMessage(source.Address(), *until)};
    return {SourceHealth::State::Answering, {}};
}

bool Failing(const SourceHealth& health) {
    return health.What == SourceHealth::State::Failing;
}

std::string EverySourceFailedMessage() {
    std::string message = TextOf("Failure", "No source could be read:");
    for (const NamedHealth& source : Form1->NamedHealths())
        message += "\n" + NamedReason(source.Name, source.Health);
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
        throw Exception(NamedReason(Form1->HeadlineSourceNames.front(), health));
    if (rows) {
        Publish(std::move(*rows));
        Form1->RowsPublished(RowSources{0, 0, 0, 0, 0, 0, 0});
    }
}

// The rows are the newest items of all sources; a source that failed or was not asked takes part
// with its last good items. Only a start at which every source failed and none has cached items
// fails with a box.
void RefreshSeveralSources(TNMHTTP& http) {
    const bool start = AtStart();
    Form1->RefreshingSources = true;
    const struct Done {
        ~Done() { Form1->RefreshingSources = false; }
    } done;
    const std::vector<std::string> failures = RefreshAtOnce(Form1->SourceRefreshes, http);
    std::vector<SourceHealth> healths;
    std::vector<std::optional<CachedRows>> items;
    std::vector<std::string> addresses;
    for (std::size_t n = 0; n < failures.size(); ++n) {
        healths.push_back(HealthAfter(*Form1->SourceRefreshes[n], failures[n]));
        items.push_back(Form1->SourceRefreshes[n]->Items());
        addresses.push_back(Form1->SourceRefreshes[n]->Address());
    }
    Form1->NoteSourceHealth(healths);
    const bool everyFailed = std::ranges::all_of(healths, Failing);
    const bool anyCached = std::ranges::any_of(
        items, [](const std::optional<CachedRows>& rows) { return rows.has_value(); });
    if (everyFailed && start && !anyCached)
        throw Exception(EverySourceFailedMessage());
    if (everyFailed && !start)
        return; // the rows stay as they were
    MergedRows merged = MergeCachedRows(items, addresses);
    Publish(std::move(merged.Rows));
    Form1->RowsPublished(merged.Sources);
}

} // namespace

void UpdateHeadlines() {
    TNMHTTP& http = *Form1->NMHTTP1;
    // A tick that falls due while a fetch waits is skipped: one refresh at a time.
    if (http.Busy() || Form1->RefreshingSources)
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
