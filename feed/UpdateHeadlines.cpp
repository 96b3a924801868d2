// The refresh: fetch the portal page, convert it, cut out the seven rows and publish them into
// the form's labels, which are the only store of the rows.

#include "FeedConfig.h"
#include "HeadlineParser.h"
#include "KanjiConversion.h"
#include "Unit1.h"

namespace {

// "インターネットに接続できません" in code page 932.
const std::string NoConnectionMessage =
    "\x83\x43\x83\x93\x83\x5e\x81\x5b\x83\x6c\x83\x62\x83\x67\x82\xc9\x90\xda\x91\xb1\x82\xc5"
    "\x82\xab\x82\xdc\x82\xb9\x82\xf1";

constexpr int FirstFailureStatus = 400;

void Publish(HeadlineRows rows) {
    const auto titles = Form1->TitleLabels();
    const auto links = Form1->LinkLabels();
    for (std::size_t row = 0; row < rows.size(); ++row)
        titles[row]->SetCaption(std::move(rows[row].Title));
    for (std::size_t row = 0; row < rows.size(); ++row)
        links[row]->SetCaption(std::move(rows[row].Link));
}

} // namespace

void UpdateHeadlines() {
    TNMHTTP& http = *Form1->NMHTTP1;
    // A tick that falls due while a fetch waits is skipped: one refresh at a time.
    if (http.Busy())
        return;
    http.InputFileMode = false;
    http.Get(std::string(PageUrl));
    // An error answer has put the connection message into the first row; keep it there with the
    // other rows as they were, rather than publish the rows of an error page.
    if (http.StatusCode >= FirstFailureStatus)
        return;
    // The page (up to the body cap) is converted in the component's own buffer, which no one
    // reads after this: a copy would double the refresh's memory for nothing.
    const std::string page = EucToSjis(std::move(http.Body));
    Publish(ExtractHeadlines(page));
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
