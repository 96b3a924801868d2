#include "TNMHTTP.h"

#include "Cp932Conversion.h"
#include "Exception.h"
#include "HttpAnswer.h"
#include "HttpEngine.h"
#include "HttpWait.h"

#include <stdexcept>

namespace {

std::unique_ptr<HttpEngine> NewEngine() {
    try {
        return std::make_unique<HttpEngine>();
    } catch (const std::runtime_error& error) {
        throw ESockError(error.what());
    }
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

EHostNotFound::EHostNotFound() : ESockError("Null Remote Address") {}

TNMHTTP::TNMHTTP(QObject* owner) : QObject(owner) {}

void TNMHTTP::PrepareProgram() {
    try {
        InitialiseLibcurl();
    } catch (const std::runtime_error& error) {
        throw ESockError(error.what());
    }
}

void TNMHTTP::Get(const std::string& url) {
    if (Running)
        throw ESockError("Already connected");
    const RunningFlag running(Running);
    // A Get that raises leaves nothing of an earlier answer behind.
    Body.clear();
    Header.clear();
    StatusCode = 0;
    const HttpDeadline deadline(TimeOut);
    const std::unique_ptr<HttpEngine> engine = NewEngine();
    const std::unique_ptr<HttpGet> get = engine->Get(RequestFor(url, deadline));
    NestedWait wait(deadline);
    connect(get.get(), &HttpGet::finished, wait.Context(), [&wait] { wait.Finish(); });
    wait.Run(); // a raise drops the Get, which ends its transfer
    HttpOutcome outcome = get->TakeOutcome();
    if (outcome.Failure)
        Raise(*outcome.Failure, deadline);
    Keep(std::move(*outcome.Answer));
    if (ClassifyStatus(StatusCode) == StatusKind::Failure && OnFailure)
        OnFailure(CmdType::CmdGET);
}

HttpRequest TNMHTTP::RequestFor(const std::string& url, const HttpDeadline& deadline) const {
    HttpRequest request;
    request.Url = url;
    request.AsSource = false;
    request.Deadline = std::chrono::steady_clock::now() + deadline.Remaining();
    request.Port = Port;
    request.MaxRedirects = MaxRedirects;
    request.MaxBodyBytes = MaxBodyBytes;
    return request;
}

void TNMHTTP::Keep(GetAnswer answer) {
    StatusCode = answer.StatusCode;
    Header = std::move(answer.Header);
    Body = std::move(answer.Body);
}

// The component's messages are code page 932, as every exception's.
void TNMHTTP::Raise(const HttpFailure& failure, const HttpDeadline& deadline) {
    if (failure.Kind == HttpFailureKind::NoHost)
        InvalidHost();
    if (failure.Kind == HttpFailureKind::TimedOut)
        throw ESockError(Utf8ToCp932(deadline.TimedOutMessage()));
    throw ESockError(Utf8ToCp932(failure.Text));
}

void TNMHTTP::InvalidHost() {
    bool handled = false;
    if (OnInvalidHost)
        OnInvalidHost(handled);
    if (handled)
        throw EAbort("");
    throw EHostNotFound();
}
