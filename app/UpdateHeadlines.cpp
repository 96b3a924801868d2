// The refresh: fetch the portal page or the source the user set, read it, and publish the seven
// rows into the form's labels, which are the only store of the rows.

#include "CacheRules.h"
#include "FeedConfig.h"
#include "RefreshRows.h"
#include "SourceRefresh.h"
#include "Unit1.h"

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

} // namespace

void UpdateHeadlines() {
    TNMHTTP& http = *Form1->NMHTTP1;
    // A tick that falls due while a fetch waits is skipped: one refresh at a time.
    if (http.Busy())
        return;
    http.InputFileMode = false;
    const std::vector<std::string>& sources = Form1->HeadlineSources;
    std::optional<HeadlineRows> rows =
        sources.empty() ? PageRows(http) : Form1->Source->Refresh(http);
    if (rows)
        Publish(std::move(*rows));
}

void TForm1::Timer1Timer(TObject* /*Sender*/) {
    UpdateHeadlines();
}

void TForm1::NMHTTP1InvalidHost(bool& /*Handled*/) {
    Label1->SetCaption(NoConnectionMessage);
}

void TForm1::NMHTTP1Failure(CmdType /*Cmd*/) {
    // A source that asks us to wait has not lost the connection: its rows stay as they are.
    if (Source && AsksToWait(NMHTTP1->StatusCode))
        return;
    Label1->SetCaption(NoConnectionMessage);
}
