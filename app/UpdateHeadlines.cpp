// The refresh: fetch the portal page or the sources the user set, read them, and publish the seven
// rows into the form's labels, which are the only store of the rows.

#include "CacheRules.h"
#include "CachedMerge.h"
#include "FeedConfig.h"
#include "RefreshRows.h"
#include "SourceRefresh.h"
#include "SourcesAtOnce.h"
#include "TextOf.h"
#include "Unit1.h"

#include <QCoreApplication>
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

std::string EverySourceFailedMessage(const std::vector<std::string>& failures) {
    std::string message = TextOf("Failure", "No source could be read:");
    for (const std::string& failure : failures)
        message += "\n" + failure;
    return message;
}

// A screen reader tells each row's source by its bullet's description.
void DescribeRowSources(const MergedRows& merged) {
    const auto images = Form1->Images();
    for (std::size_t row = 0; row < merged.Sources.size(); ++row) {
        const std::optional<std::size_t> source = merged.Sources[row];
        images[row]->setAccessibleDescription(
            source ? QCoreApplication::translate("Headline", "From %1")
                         .arg(QString::fromStdString(Form1->HeadlineSources[*source]))
                   : QString());
    }
}

// The rows are the newest items of all sources; a source that failed or was not asked takes part
// with its last good items. Only when every source failed does the user hear of it.
void RefreshSeveralSources(TNMHTTP& http) {
    const bool start = TApplication::Instance().MainForm() == nullptr;
    Form1->RefreshingSources = true;
    const struct Done {
        ~Done() { Form1->RefreshingSources = false; }
    } done;
    const std::vector<std::string> failures = RefreshAtOnce(Form1->SourceRefreshes, http);
    const bool everyFailed = failures.size() == Form1->SourceRefreshes.size();
    std::vector<std::optional<CachedRows>> items;
    for (const std::unique_ptr<SourceRefresh>& source : Form1->SourceRefreshes)
        items.push_back(source->Items());
    const bool anyCached = std::ranges::any_of(
        items, [](const std::optional<CachedRows>& rows) { return rows.has_value(); });
    if (everyFailed && (!start || !anyCached))
        throw Exception(EverySourceFailedMessage(failures));
    MergedRows merged = MergeCachedRows(items);
    DescribeRowSources(merged);
    Publish(std::move(merged.Rows));
    if (everyFailed) // a start on cached rows alone: the window shows them, and the box says why
        TApplication::Instance().HandleException(Exception(EverySourceFailedMessage(failures)));
}

} // namespace

void UpdateHeadlines() {
    TNMHTTP& http = *Form1->NMHTTP1;
    // A tick that falls due while a fetch waits is skipped: one refresh at a time.
    if (http.Busy() || Form1->RefreshingSources)
        return;
    http.InputFileMode = false;
    if (SeveralSources())
        return RefreshSeveralSources(http);
    std::optional<HeadlineRows> rows = Form1->SourceRefreshes.empty()
                                           ? PageRows(http)
                                           : Form1->SourceRefreshes.front()->Refresh(http);
    if (rows)
        Publish(std::move(*rows));
}

void TForm1::Timer1Timer(TObject* /*Sender*/) {
    UpdateHeadlines();
}

// With several sources the first row belongs to one of them: the failure of another is told, when
// every source failed, by the box that names them.
void TForm1::NMHTTP1InvalidHost(bool& /*Handled*/) {
    if (!SeveralSources())
        Label1->SetCaption(NoConnectionMessage);
}

void TForm1::NMHTTP1Failure(CmdType /*Cmd*/) {
    // A source that asks us to wait has not lost the connection: its rows stay as they are.
    if (SeveralSources() || (!SourceRefreshes.empty() && AsksToWait(NMHTTP1->StatusCode)))
        return;
    Label1->SetCaption(NoConnectionMessage);
}
