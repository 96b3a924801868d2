// The refresh: fetch the portal page or the source the user set, read it, and publish the seven
// rows into the form's labels, which are the only store of the rows.

#include "FeedConfig.h"
#include "FeedReader.h"
#include "HeadlineParser.h"
#include "KanjiConversion.h"
#include "Unit1.h"

#include <algorithm>
#include <chrono>

std::string HeadlineSource;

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

// Fetches url into the component's Body. False after an answer of 400 or above: its handler has
// put the connection message into the first row, and the other rows stay as they were rather
// than take the rows of an error page.
bool Fetch(TNMHTTP& http, const std::string& url) {
    http.Get(url);
    return http.StatusCode < FirstFailureStatus;
}

// The marked-up page of the portal, or a page without a feed: the marker cut.
HeadlineRows PageRows(std::string page) {
    return ExtractHeadlines(EucToSjis(std::move(page)));
}

// The component's time-out for one Get, cut to what is left of the refresh's own bound so that
// a page and the feed it names share one deadline; put back afterwards.
class RemainingTimeOut {
public:
    RemainingTimeOut(TNMHTTP& http, std::chrono::steady_clock::time_point started)
        : Http(http), Whole(http.TimeOut) {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        // At least a moment, so that the component itself reports the time-out in its words.
        Http.TimeOut = std::max(Whole - spent, std::chrono::milliseconds(1));
    }
    ~RemainingTimeOut() { Http.TimeOut = Whole; }
    RemainingTimeOut(const RemainingTimeOut&) = delete;
    RemainingTimeOut& operator=(const RemainingTimeOut&) = delete;

private:
    TNMHTTP& Http;
    std::chrono::milliseconds Whole;
};

// The rows a reading of an answer gives: a feed's, or the marker cut of a page without one.
HeadlineRows RowsOf(const SourceReading& reading, std::string answer) {
    if (reading.What == SourceReading::Kind::Failure)
        throw Exception(reading.Message);
    return reading.What == SourceReading::Kind::Feed ? reading.Rows : PageRows(std::move(answer));
}

// The rows of the source the user set, fetching the feed that a page names in the same refresh;
// nothing after an answer of 400 or above.
std::optional<HeadlineRows> SourceRows(TNMHTTP& http, const std::string& source) {
    const auto started = std::chrono::steady_clock::now();
    if (!Fetch(http, source))
        return std::nullopt;
    const SourceReading reading = ReadSource(http.Body, source);
    if (reading.What != SourceReading::Kind::PageNamingFeed)
        return RowsOf(reading, std::move(http.Body));
    const RemainingTimeOut sharedDeadline(http, started);
    if (!Fetch(http, reading.FeedUrl))
        return std::nullopt;
    const SourceReading feed = ReadSource(http.Body, reading.FeedUrl);
    if (feed.What != SourceReading::Kind::Feed && feed.What != SourceReading::Kind::Failure)
        throw Exception(reading.FeedUrl + ", which " + source +
                        " names as its feed, is no RSS or "
                        "Atom feed");
    return RowsOf(feed, std::move(http.Body));
}

} // namespace

void UpdateHeadlines() {
    TNMHTTP& http = *Form1->NMHTTP1;
    // A tick that falls due while a fetch waits is skipped: one refresh at a time.
    if (http.Busy())
        return;
    http.InputFileMode = false;
    if (!HeadlineSource.empty()) {
        if (std::optional<HeadlineRows> rows = SourceRows(http, HeadlineSource))
            Publish(std::move(*rows));
        return;
    }
    // The page (up to the body cap) is converted in the component's own buffer, which no one
    // reads after this: a copy would double the refresh's memory for nothing.
    if (Fetch(http, std::string(PageUrl)))
        Publish(PageRows(std::move(http.Body)));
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
