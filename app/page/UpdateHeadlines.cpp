// The refresh of the compiled-in page: fetch it, convert it, cut out its headline block and
// publish the seven rows into the form's labels, which are the only store of the rows.

#include "FeedConfig.h"
#include "RefreshRows.h"
#include "Unit1.h"

namespace {

// "インターネットに接続できません" in code page 932.
const std::string NoConnectionMessage =
    "\x83\x43\x83\x93\x83\x5e\x81\x5b\x83\x6c\x83\x62\x83\x67\x82\xc9\x90\xda\x91\xb1\x82\xc5"
    "\x82\xab\x82\xdc\x82\xb9\x82\xf1";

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
    std::optional<HeadlineRows> rows = PageRows(http);
    // Sources handed over during the fetch have taken the rows.
    if (rows && Form1->From == TForm1::Rows::OfPage)
        Form1->ShowRows(std::move(*rows));
}

void TForm1::Timer1Timer(TObject* /*Sender*/) {
    UpdateHeadlines();
}

void TForm1::NMHTTP1InvalidHost(bool& /*Handled*/) {
    Label1->SetCaption(NoConnectionMessage);
}

void TForm1::NMHTTP1Failure(CmdType /*Cmd*/) {
    Label1->SetCaption(NoConnectionMessage);
}
