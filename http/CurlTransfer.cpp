#include "CurlTransfer.h"

#include "AddressReach.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// libcurl's global state is set up by the first transfer of the program, on the GUI thread.
CURLM* NewMultiHandle() {
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialised;
    return curl_multi_init();
}

// The IP address of a socket address in text, as inet_ntop writes it; empty for other families.
std::string AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* bytes = nullptr;
    if (address->sa_family == AF_INET)
        bytes = &reinterpret_cast<const sockaddr_in*>(address)->sin_addr;
    else if (address->sa_family == AF_INET6)
        bytes = &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    if (bytes == nullptr || inet_ntop(address->sa_family, bytes, text, sizeof text) == nullptr)
        return {};
    return text;
}

} // namespace

CurlTransfer::CurlTransfer(const std::string& url, AnswerCollector& answer, bool publicOnly)
    : Answer(answer), Multi(NewMultiHandle()), Easy(curl_easy_init()), PublicOnly(publicOnly) {
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Timer, &QTimer::timeout, [this] { Act(CURL_SOCKET_TIMEOUT, 0); });
    curl_multi_setopt(Multi, CURLMOPT_SOCKETFUNCTION, &CurlTransfer::OnSocket);
    curl_multi_setopt(Multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(Multi, CURLMOPT_TIMERFUNCTION, &CurlTransfer::OnTimer);
    curl_multi_setopt(Multi, CURLMOPT_TIMERDATA, this);
    SetOptions(url);
}

CurlTransfer::~CurlTransfer() {
    curl_multi_remove_handle(Multi, Easy);
    curl_easy_cleanup(Easy);
    curl_multi_cleanup(Multi);
    curl_slist_free_all(RemovedHeaders);
}

void CurlTransfer::SetOptions(const std::string& url) {
    curl_easy_setopt(Easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(Easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(Easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(Easy, CURLOPT_FOLLOWLOCATION, 0L); // the component runs its own loop
    curl_easy_setopt(Easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    RemovedHeaders = curl_slist_append(nullptr, "Accept:"); // the request stays GET and Host
    curl_easy_setopt(Easy, CURLOPT_HTTPHEADER, RemovedHeaders);
    curl_easy_setopt(Easy, CURLOPT_IGNORE_CONTENT_LENGTH, 1L); // the body ends at the close
    curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(Easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L); // a proxy's answer is no head
    // A refresh once a minute must see the network as it is now, not as a cache saw it.
    curl_easy_setopt(Easy, CURLOPT_DNS_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(Easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L);
    // Without it, ending an exchange waits for a name lookup that is still running.
    curl_easy_setopt(Easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(Easy, CURLOPT_ERRORBUFFER, ErrorBuffer);
    curl_easy_setopt(Easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeadLine);
    curl_easy_setopt(Easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl_easy_setopt(Easy, CURLOPT_WRITEDATA, this);
    // The address is checked when the socket is made for it, after the name was resolved: a name
    // that resolves differently between a check and the connect cannot slip through.
    curl_easy_setopt(Easy, CURLOPT_OPENSOCKETFUNCTION, &CurlTransfer::OnOpenSocket);
    curl_easy_setopt(Easy, CURLOPT_OPENSOCKETDATA, this);
}

TransferResult CurlTransfer::Run(const HttpDeadline& deadline) {
    NestedWait wait(deadline);
    Wait = &wait;
    struct Forget {
        NestedWait*& Wait;
        ~Forget() { Wait = nullptr; }
    } forget{Wait};
    curl_multi_add_handle(Multi, Easy);
    wait.Run();
    TransferResult result;
    result.Code = StoppedAfterRedirectHead ? CURLE_OK : Result.value_or(CURLE_OK);
    curl_easy_getinfo(Easy, CURLINFO_OS_ERRNO, &result.OsErrno);
    result.Detail = ErrorBuffer;
    const char* connected = nullptr;
    if (curl_easy_getinfo(Easy, CURLINFO_PRIMARY_IP, &connected) == CURLE_OK && connected)
        result.ConnectedAddress = connected;
    result.RefusedAddress = RefusedAddress;
    return result;
}

int CurlTransfer::OnSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
    static_cast<CurlTransfer*>(self)->Watch(socket, what);
    return 0;
}

int CurlTransfer::OnTimer(CURLM*, long milliseconds, void* self) {
    QTimer& timer = static_cast<CurlTransfer*>(self)->Timer;
    if (milliseconds < 0)
        timer.stop();
    else
        timer.start(static_cast<int>(std::min(milliseconds, 24L * 3600 * 1000)));
    return 0;
}

std::size_t CurlTransfer::OnHeadLine(char* data, std::size_t, std::size_t size, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    if (!transfer.Answer.AddHeadLine({data, size}))
        return 0;
    if (transfer.Answer.HeadComplete() &&
        ClassifyStatus(transfer.Answer.StatusCode()) == StatusKind::Redirect) {
        transfer.StoppedAfterRedirectHead = true;
        return 0;
    }
    return size;
}

std::size_t CurlTransfer::OnBody(char* data, std::size_t, std::size_t size, void* self) {
    return static_cast<CurlTransfer*>(self)->Answer.AddBody({data, size}) ? size : 0;
}

curl_socket_t CurlTransfer::OnOpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::string text = AddressText(&address->addr);
    if (transfer.PublicOnly && IsPrivateNetworkAddress(text)) {
        transfer.RefusedAddress = text;
        return CURL_SOCKET_BAD;
    }
    return ::socket(address->family, address->socktype, address->protocol);
}

void CurlTransfer::Watch(curl_socket_t socket, int what) {
    for (auto& notifier : Notifiers) {
        if (notifier && notifier->socket() == socket) {
            notifier->setEnabled(false);
            Retired.push_back(std::move(notifier));
        }
    }
    std::erase(Notifiers, nullptr);
    if (what == CURL_POLL_IN || what == CURL_POLL_INOUT)
        AddNotifier(socket, QSocketNotifier::Read, CURL_CSELECT_IN);
    if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT)
        AddNotifier(socket, QSocketNotifier::Write, CURL_CSELECT_OUT);
}

void CurlTransfer::AddNotifier(curl_socket_t socket, QSocketNotifier::Type type, int event) {
    auto notifier = std::make_unique<QSocketNotifier>(socket, type);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [this, socket, event] { Act(socket, event); });
    Notifiers.push_back(std::move(notifier));
}

void CurlTransfer::Act(curl_socket_t socket, int events) {
    int running = 0;
    curl_multi_socket_action(Multi, socket, events, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Result = message->data.result;
        if (Wait)
            Wait->Finish();
    }
}
