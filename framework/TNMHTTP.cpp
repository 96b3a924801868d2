#include "TNMHTTP.h"

#include "Exception.h"
#include "HttpAnswer.h"
#include "HttpSocket.h"
#include "HttpUrl.h"
#include "HttpWait.h"

#include <QHostInfo>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Raised for an https address: this component speaks plain HTTP only.
const char* const SecureSocketMessage = "HTTP Secure Socket is not supported";

HttpUrl ParseTarget(const std::string& url) {
    std::optional<HttpUrl> target = ParseHttpUrl(url);
    if (target && target->Scheme == "https")
        throw Exception(SecureSocketMessage);
    if (!target)
        throw ESockError("Invalid URL");
    if (target->Scheme != "http")
        throw ESockError("Unsupported URL scheme \"" + target->Scheme + "\"");
    return *target;
}

std::string FaultMessage(AnswerFault fault, std::size_t maxBodyBytes) {
    switch (fault) {
    case AnswerFault::HeadTooLarge:
        return "The server's answer header is larger than " +
               std::to_string(HttpAnswerReader::DefaultMaxHeadBytes) + " bytes";
    case AnswerFault::BodyTooLarge:
        return "The page is larger than " + std::to_string(maxBodyBytes) + " bytes";
    default:
        return "The server's answer is not HTTP (no valid status line)";
    }
}

// Where the lookup's answer goes. It lives on the GUI thread; the lookup thread hands its only
// reference over to the queued call, so it is always released on the GUI thread.
struct LookupRelay {
    QObject Context;
    std::function<void(const QHostInfo&)> OnResult; // emptied when the waiter has given up
};

// An IP literal needs no lookup. A name is looked up on a thread of its own and not through Qt's
// host cache, which would answer for a minute with what it saw before: a refresh once a minute
// must see the network as it is now, and must not repeat a failure that has gone.
QList<QHostAddress> LookUp(const std::string& host, const HttpDeadline& deadline) {
    const QString name = QString::fromStdString(host);
    if (QHostAddress literal; literal.setAddress(name))
        return {literal};
    NestedWait wait(deadline);
    QHostInfo result;
    auto relay = std::make_shared<LookupRelay>();
    relay->OnResult = [&](const QHostInfo& info) {
        result = info;
        wait.Finish();
    };
    std::thread([relay, name]() mutable {
        const QHostInfo info = QHostInfo::fromName(name);
        QObject* context = &relay->Context;
        QMetaObject::invokeMethod(
            context,
            [relay = std::move(relay), info] {
                if (relay->OnResult)
                    relay->OnResult(info);
            },
            Qt::QueuedConnection);
    }).detach();
    try {
        wait.Run();
    } catch (...) {
        relay->OnResult = nullptr;
        throw;
    }
    return result.error() == QHostInfo::NoError ? result.addresses() : QList<QHostAddress>{};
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

void TNMHTTP::Get(const std::string& url) {
    if (Running)
        throw ESockError("Already connected");
    const RunningFlag running(Running);
    const HttpDeadline deadline(TimeOut);
    HttpUrl target = FirstTarget(url);
    for (int redirects = 0;; ++redirects) {
        Exchange(target, deadline);
        if (ClassifyStatus(StatusCode) != StatusKind::Redirect)
            return Conclude();
        if (redirects >= MaxRedirects)
            throw ESockError("Too many redirects (more than " + std::to_string(MaxRedirects) + ")");
        target = RedirectTarget(target);
    }
}

HttpUrl TNMHTTP::FirstTarget(const std::string& url) const {
    HttpUrl target = ParseTarget(url);
    if (Port < 0 || Port > 65535)
        throw ESockError("Invalid port " + std::to_string(Port));
    if (Port != 0)
        target.Port = Port;
    return target;
}

HttpUrl TNMHTTP::RedirectTarget(const HttpUrl& current) const {
    if (Location.empty())
        throw ESockError("HTTP status " + std::to_string(StatusCode) + " without a Location");
    return ParseTarget(ResolveLocation(current, Location));
}

void TNMHTTP::Exchange(const HttpUrl& target, const HttpDeadline& deadline) {
    Body.clear(); // a Get that raises leaves nothing of an earlier answer behind
    Header.clear();
    StatusCode = 0;
    const QList<QHostAddress> addresses = LookUp(target.Host, deadline);
    if (addresses.isEmpty())
        InvalidHost();
    HttpSocket socket(deadline);
    socket.Connect(addresses, static_cast<std::uint16_t>(target.Port));
    socket.Send(BuildGetRequest(target));
    HttpAnswerReader answer = ReadAnswer(socket);
    Header = answer.Header();
    StatusCode = answer.StatusCode();
    Location = answer.HeaderField("Location");
    Body = answer.TakeBody();
}

// Reads to the close of the connection, except for a redirect, whose body nobody reads.
HttpAnswerReader TNMHTTP::ReadAnswer(HttpSocket& socket) const {
    HttpAnswerReader answer(MaxBodyBytes);
    std::string chunk;
    for (;;) {
        if (answer.State() == AnswerState::Failed)
            throw ESockError(FaultMessage(answer.Fault(), MaxBodyBytes));
        if (answer.State() == AnswerState::Complete ||
            (answer.HeadRead() && ClassifyStatus(answer.StatusCode()) == StatusKind::Redirect))
            return answer;
        if (socket.Receive(chunk))
            answer.Feed(chunk);
        else
            answer.Finish();
    }
}

void TNMHTTP::Conclude() {
    const StatusKind kind = ClassifyStatus(StatusCode);
    if (kind == StatusKind::Unsupported)
        throw ESockError("Unsupported HTTP status " + std::to_string(StatusCode));
    if (kind == StatusKind::Failure && OnFailure)
        OnFailure(CmdType::CmdGET);
}

void TNMHTTP::InvalidHost() {
    bool handled = false;
    if (OnInvalidHost)
        OnInvalidHost(handled);
    if (!handled)
        throw ESockError("Null Remote Address");
    throw EAbort("");
}
