#include "TNMHTTP.h"

#include "AddressReach.h"
#include "Cp932Conversion.h"
#include "CurlTransfer.h"
#include "Exception.h"
#include "HttpAnswer.h"
#include "HttpRedirect.h"
#include "HttpUrl.h"
#include "HttpWait.h"
#include "SourceRequest.h"
#include "TextOf.h"
#include "TransferFailure.h"

namespace {

std::string FaultMessage(AnswerFault fault, std::size_t maxBodyBytes) {
    if (fault == AnswerFault::HeadTooLarge)
        return FillIn(TextOf("Failure", "The server's answer header is larger than %1 bytes"),
                      {std::to_string(AnswerCollector::DefaultMaxHeadBytes)});
    return FillIn(TextOf("Failure", "The page is larger than %1 bytes"),
                  {std::to_string(maxBodyBytes)});
}

std::string PrivateNetworkMessage(const std::string& address) {
    return FillIn(TextOf("Failure", "Not connecting to %1: a source on a public host may not "
                                    "lead to this machine or a private network"),
                  {address});
}

// Clears the running flag on every way out of Get.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : Flag(flag) { Flag = true; }
    ~RunningFlag() { Flag = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& Flag;
};

} // namespace

TNMHTTP::TNMHTTP(QObject* owner) : QObject(owner) {}

void TNMHTTP::PrepareProgram() {
    InitialiseLibcurl();
}

void TNMHTTP::Get(const std::string& url) {
    Get(url, HttpDeadline(TimeOut));
}

void TNMHTTP::Get(const std::string& url, const HttpDeadline& deadline, NetworkReach reach) {
    Run(url, deadline, nullptr, reach);
}

void TNMHTTP::Get(const std::string& url, const HttpDeadline& deadline,
                  const SourceRequest& request, NetworkReach reach) {
    Run(url, deadline, &request, reach);
}

void TNMHTTP::Run(const std::string& url, const HttpDeadline& deadline,
                  const SourceRequest* request, NetworkReach reach) {
    if (Running)
        throw ESockError("Already connected");
    const RunningFlag running(Running);
    if (Port < 0 || Port > 65535)
        throw ESockError(
            Utf8ToCp932(FillIn(TextOf("Failure", "Invalid port %1"), {std::to_string(Port)})));
    FetchTarget first = CheckFetchTarget(url, Port);
    if (first.Url.empty())
        throw ESockError(first.Error);
    std::string target = std::move(first.Url);
    MovedTo.clear();
    bool movedForGood = true;
    PublicStart = reach == NetworkReach::PublicOnly;
    for (int redirects = 0;; ++redirects) {
        Exchange(target, deadline, request, PublicStart);
        if (redirects == 0)
            PublicStart = PublicStart || StartsOnPublicHost(target);
        if (StatusCode == 304 && request && !request->ConditionalLines.empty())
            return;
        NextStep next = DecideAfterAnswer(StatusCode, Location, target, redirects, MaxRedirects);
        if (next.What == NextStep::Kind::Done)
            return Conclude();
        if (next.What == NextStep::Kind::Fail)
            throw ESockError(Utf8ToCp932(next.Text));
        movedForGood = movedForGood && IsPermanentRedirect(StatusCode);
        if (movedForGood)
            MovedTo = next.Text;
        target = std::move(next.Text);
    }
}

void TNMHTTP::Exchange(const std::string& url, const HttpDeadline& deadline,
                       const SourceRequest* request, bool publicOnly) {
    Body.clear(); // a Get that raises leaves nothing of an earlier answer behind
    Header.clear();
    StatusCode = 0;
    AnswerCollector answer(MaxBodyBytes);
    TransferResult result;
    {
        CurlTransfer transfer(url, answer, publicOnly, request);
        result = transfer.Run(deadline);
    } // the connection is closed here, before anything is reported
    if (result.Code == CURLE_COULDNT_RESOLVE_HOST)
        InvalidHost(request != nullptr);
    if (answer.Fault() != AnswerFault::None)
        throw ESockError(Utf8ToCp932(FaultMessage(answer.Fault(), MaxBodyBytes)));
    if (result.Code != CURLE_OK && !result.RefusedAddress.empty())
        throw ESockError(Utf8ToCp932(PrivateNetworkMessage(result.RefusedAddress)));
    if (result.Code != CURLE_OK)
        throw ESockError(
            Utf8ToCp932(TransferFailureMessage(result.Code, result.OsErrno, result.Detail)));
    ConnectedAddress = result.ConnectedAddress;
    ThroughProxy = result.ThroughProxy;
    Keep(answer, request == nullptr);
}

void TNMHTTP::Keep(AnswerCollector& answer, bool bodyToTheClose) {
    Header = answer.Header();
    StatusCode = answer.StatusCode();
    Location = answer.HeaderField("Location");
    if (ClassifyStatus(StatusCode) == StatusKind::Redirect)
        return; // its body was never read, so it cannot be short
    // Over HTTP/1.1 libcurl itself fails a short body; its length is then that of the decoded
    // body, which Content-Length (of the encoded one) does not tell.
    if (const std::optional<std::string> cutShort = CutShortMessage(answer);
        cutShort && bodyToTheClose)
        throw ESockError(Utf8ToCp932(*cutShort));
    Body = answer.TakeBody();
}

// Through a proxy the host's address is the proxy's to find: only an address or "localhost"
// written in the URL says the source is on this machine or a private network, and the source counts
// as public otherwise, so the hosts it leads to that bypass the proxy are judged.
bool TNMHTTP::StartsOnPublicHost(const std::string& url) const {
    if (ThroughProxy)
        return !HostNamesPrivateNetwork(UrlHost(url));
    return !IsPrivateNetworkAddress(ConnectedAddress);
}

void TNMHTTP::Conclude() {
    if (ClassifyStatus(StatusCode) == StatusKind::Failure && OnFailure)
        OnFailure(CmdType::CmdGET);
}

void TNMHTTP::InvalidHost(bool forSource) {
    bool handled = false;
    if (OnInvalidHost)
        OnInvalidHost(handled);
    if (handled)
        throw EAbort("");
    // The compiled-in page keeps the component's own words; a source's failure is read by users.
    throw ESockError(forSource ? Utf8ToCp932(TextOf("Failure", "The server's name cannot be found"))
                               : NullRemoteAddress);
}
