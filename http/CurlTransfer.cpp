#include "CurlTransfer.h"

#include "AddressReach.h"
#include "Exception.h"
#include "ProxyChoice.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>

// The static's initialisation is the only one, and a thread that comes second waits for it.
void InitialiseLibcurl() {
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        throw ESockError(std::string("libcurl cannot start: ") + curl_easy_strerror(initialised));
}

namespace {

// What libcurl said when it refused a call; `what` names the call or option.
[[noreturn]] void Refused(const std::string& what, const char* reason) {
    throw ESockError("libcurl refused " + what + ": " + reason);
}

[[noreturn]] void OutOfMemory() {
    throw ESockError("libcurl cannot start a transfer: out of memory");
}

std::string OptionName(CURLoption option) {
    const curl_easyoption* known = curl_easy_option_by_id(option);
    return known ? std::string("CURLOPT_") + known->name : "option " + std::to_string(option);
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

CurlTransfer::CurlTransfer(const std::string& url, AnswerCollector& answer, bool publicOnly,
                           const SourceRequest* source)
    : Answer(answer), Url(url), PublicOnly(publicOnly) {
    InitialiseLibcurl();
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Timer, &QTimer::timeout, [this] { Act(CURL_SOCKET_TIMEOUT, 0); });
    try {
        Prepare(url, source);
    } catch (...) {
        Release();
        throw;
    }
}

CurlTransfer::~CurlTransfer() {
    Release();
}

// Nothing to report from here: the exchange is over whatever these return.
void CurlTransfer::Release() {
    curl_multi_remove_handle(Multi, Easy);
    curl_easy_cleanup(Easy);
    curl_multi_cleanup(Multi);
    curl_slist_free_all(HeaderLines);
}

// A refused option would leave libcurl's default in place: another protocol, no certificate
// check, a cached name. The exchange fails instead, naming the option.
template <class Value> void CurlTransfer::Set(CURLoption option, Value value) {
    if (const CURLcode code = curl_easy_setopt(Easy, option, value); code != CURLE_OK)
        Refused(OptionName(option), curl_easy_strerror(code));
}

template <class Value> void CurlTransfer::Set(CURLMoption option, Value value) {
    if (const CURLMcode code = curl_multi_setopt(Multi, option, value); code != CURLM_OK)
        Refused("multi option " + std::to_string(option), curl_multi_strerror(code));
}

void CurlTransfer::Prepare(const std::string& url, const SourceRequest* source) {
    Multi = curl_multi_init();
    Easy = curl_easy_init();
    HeaderLines = curl_slist_append(nullptr, "Accept:"); // libcurl's own Accept line goes
    if (!Multi || !Easy || !HeaderLines)
        OutOfMemory();
    Set(CURLMOPT_SOCKETFUNCTION, &CurlTransfer::OnSocket);
    Set(CURLMOPT_SOCKETDATA, this);
    Set(CURLMOPT_TIMERFUNCTION, &CurlTransfer::OnTimer);
    Set(CURLMOPT_TIMERDATA, this);
    Set(CURLOPT_URL, url.c_str());
    // libcurl would choose the same from the same variables, but would not say which it chose.
    Proxy = ProxyFor(url, ProcessEnvironment);
    Set(CURLOPT_PROXY, Proxy.c_str());
    Set(CURLOPT_NOPROXY, "");
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_FOLLOWLOCATION, 0L); // the component runs its own loop
    if (source)
        AskAsSource(*source);
    else
        AskPlainly();
    Set(CURLOPT_HTTPHEADER, HeaderLines);
    Set(CURLOPT_SSL_VERIFYPEER, 1L);
    Set(CURLOPT_SSL_VERIFYHOST, 2L);
    Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L); // a proxy's answer is no head
    // A refresh once a minute must see the network as it is now, not as a cache saw it.
    Set(CURLOPT_DNS_CACHE_TIMEOUT, 0L);
    Set(CURLOPT_FORBID_REUSE, 1L);
    Set(CURLOPT_NOSIGNAL, 1L);
    // Without it, ending an exchange waits for a name lookup that is still running.
    Set(CURLOPT_QUICK_EXIT, 1L);
    Set(CURLOPT_ERRORBUFFER, ErrorBuffer);
    Set(CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeadLine);
    Set(CURLOPT_HEADERDATA, this);
    Set(CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    Set(CURLOPT_WRITEDATA, this);
    // The address is checked when the socket is made for it, after the name was resolved: a name
    // that resolves differently between a check and the connect cannot slip through.
    Set(CURLOPT_OPENSOCKETFUNCTION, &CurlTransfer::OnOpenSocket);
    Set(CURLOPT_OPENSOCKETDATA, this);
}

void CurlTransfer::AskPlainly() {
    Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    Set(CURLOPT_IGNORE_CONTENT_LENGTH, 1L); // the body ends at the close
}

void CurlTransfer::AskAsSource(const SourceRequest& source) {
    Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    Set(CURLOPT_USERAGENT, SourceUserAgent().c_str());
    Set(CURLOPT_ACCEPT_ENCODING, ""); // all that this libcurl decodes
    SendLogin(source);
    for (const std::string& line : source.ConditionalLines) {
        curl_slist* longer = curl_slist_append(HeaderLines, line.c_str());
        if (!longer)
            OutOfMemory();
        HeaderLines = longer;
    }
}

void CurlTransfer::SendLogin(const SourceRequest& source) {
    Set(CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    if (const char* netrc = std::getenv("NETRC"); netrc && *netrc)
        Set(CURLOPT_NETRC_FILE, netrc);
    // A user without a password leaves the login to netrc: libcurl looks nothing up once a user
    // is set.
    if (!source.Login || source.Login->Password.empty() || !SameOrigin(Url, source.LoginFor))
        return;
    Set(CURLOPT_USERNAME, source.Login->User.c_str());
    Set(CURLOPT_PASSWORD, source.Login->Password.c_str());
}

TransferResult CurlTransfer::Run(const HttpDeadline& deadline) {
    NestedWait wait(deadline);
    Wait = &wait;
    struct Forget {
        NestedWait*& Wait;
        ~Forget() { Wait = nullptr; }
    } forget{Wait};
    if (const CURLMcode code = curl_multi_add_handle(Multi, Easy); code != CURLM_OK)
        Refused("the transfer", curl_multi_strerror(code));
    wait.Run();
    if (MultiFailure != CURLM_OK)
        Refused("to go on with the transfer", curl_multi_strerror(MultiFailure));
    TransferResult result;
    result.Code = StoppedAfterRedirectHead ? CURLE_OK : Result.value_or(CURLE_OK);
    if (curl_easy_getinfo(Easy, CURLINFO_OS_ERRNO, &result.OsErrno) != CURLE_OK)
        result.OsErrno = 0; // the message then goes without the socket error
    result.Detail = ErrorBuffer;
    const char* connected = nullptr;
    if (curl_easy_getinfo(Easy, CURLINFO_PRIMARY_IP, &connected) == CURLE_OK && connected)
        result.ConnectedAddress = connected;
    result.RefusedAddress = RefusedAddress;
    result.ThroughProxy = !Proxy.empty();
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
    if (transfer.PublicOnly && transfer.Proxy.empty() && IsPrivateNetworkAddress(text)) {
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

// Runs from Qt's signals, so a failure is handed to Run through the wait, not raised here.
void CurlTransfer::Act(curl_socket_t socket, int events) {
    int running = 0;
    if (const CURLMcode code = curl_multi_socket_action(Multi, socket, events, &running);
        code != CURLM_OK) {
        MultiFailure = code;
        if (Wait)
            Wait->Finish();
        return;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Result = message->data.result;
        if (Wait)
            Wait->Finish();
    }
}
