#include "GetTransfer.h"

#include "AddressReach.h"
#include "HttpRedirect.h"
#include "HttpUrl.h"
#include "ProxyChoice.h"
#include "SourceRequest.h"
#include "TextOf.h"
#include "TransferFailure.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>

namespace {

// Long enough for the Gets of one refresh to share a lookup, short enough that each refresh once
// a minute sees the network as it is now.
constexpr long SourceNameLifetimeSeconds = 30;

std::string OptionName(CURLoption option) {
    const curl_easyoption* known = curl_easy_option_by_id(option);
    return known ? std::string("CURLOPT_") + known->name : "option " + std::to_string(option);
}

// A refused option would leave libcurl's default in place: another protocol, no certificate
// check, a cached name. The Get fails instead, naming the option.
template <class Value> void Set(CURL* easy, CURLoption option, Value value) {
    if (const CURLcode code = curl_easy_setopt(easy, option, value); code != CURLE_OK)
        throw std::runtime_error("libcurl refused " + OptionName(option) + ": " +
                                 curl_easy_strerror(code));
}

void AddLine(curl_slist*& lines, const std::string& line) {
    curl_slist* longer = curl_slist_append(lines, line.c_str());
    if (!longer)
        throw std::bad_alloc();
    lines = longer;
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

HttpFailureKind KindOf(CURLcode code) {
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return HttpFailureKind::Certificate;
    case CURLE_OUT_OF_MEMORY:
        return HttpFailureKind::Resources;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailureKind::TimedOut;
    default:
        return HttpFailureKind::Network;
    }
}

HttpOutcome Failed(HttpFailureKind kind, std::string text) {
    return {std::nullopt, HttpFailure{kind, std::move(text)}};
}

} // namespace

struct GetTransfer::Exchange {
    explicit Exchange(std::size_t maxBodyBytes) : Answer(maxBodyBytes) {}
    ~Exchange() {
        curl_easy_cleanup(Easy);
        curl_slist_free_all(Lines);
    }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    CURL* Easy = nullptr;
    curl_slist* Lines = nullptr;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    AnswerCollector Answer;
    std::string Proxy; // empty: the host itself is connected to
    std::string RefusedAddress;
    bool StoppedAfterRedirectHead = false;
    bool Added = false;
};

GetTransfer::GetTransfer(HttpRequest request, AnswerPlaces& places, void* tag)
    : Request(std::move(request)), Places(places), Tag(tag), PublicOnly(Request.PublicOnly) {}

GetTransfer::~GetTransfer() {
    EndExchange();
}

std::optional<HttpFailure> GetTransfer::Begin(CURLM* multi) {
    Multi = multi;
    if (Request.Port < 0 || Request.Port > 65535)
        return HttpFailure{HttpFailureKind::Address, FillIn(TextOf("Failure", "Invalid port %1"),
                                                            {std::to_string(Request.Port)})};
    FetchTarget first = CheckFetchTarget(Request.Url, Request.Port);
    if (first.Url.empty())
        return HttpFailure{HttpFailureKind::Address, std::move(first.Error)};
    Target = std::move(first.Url);
    UserSetHost = UrlHost(Request.LoginFor.empty() ? Target : Request.LoginFor);
    return StartExchange();
}

std::optional<HttpFailure> GetTransfer::StartExchange() {
    try {
        Current = std::make_unique<Exchange>(Request.MaxBodyBytes);
        Prepare(*Current);
        if (const CURLMcode code = curl_multi_add_handle(Multi, Current->Easy); code != CURLM_OK)
            throw std::runtime_error(std::string("libcurl refused the transfer: ") +
                                     curl_multi_strerror(code));
        Current->Added = true;
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        Current.reset();
        return HttpFailure{HttpFailureKind::Resources,
                           "libcurl cannot start a transfer: out of memory"};
    } catch (const std::exception& refusal) {
        Current.reset();
        return HttpFailure{HttpFailureKind::Resources, refusal.what()};
    }
}

void GetTransfer::EndExchange() {
    if (Current && Current->Added)
        curl_multi_remove_handle(Multi, Current->Easy);
    Current.reset();
}

void GetTransfer::Prepare(Exchange& exchange) {
    exchange.Easy = curl_easy_init();
    if (!exchange.Easy)
        throw std::bad_alloc();
    AddLine(exchange.Lines, "Accept:"); // libcurl's own Accept line goes
    CURL* easy = exchange.Easy;
    Set(easy, CURLOPT_PRIVATE, Tag);
    Set(easy, CURLOPT_URL, Target.c_str());
    // libcurl would choose the same from the same variables, but would not say which it chose.
    exchange.Proxy = ProxyFor(Target, ProcessEnvironment);
    Set(easy, CURLOPT_PROXY, exchange.Proxy.c_str());
    Set(easy, CURLOPT_NOPROXY, "");
    Set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(easy, CURLOPT_FOLLOWLOCATION, 0L); // the Get runs its own loop
    if (Request.AsSource)
        AskAsSource(exchange);
    else
        AskPlainly(exchange);
    Set(easy, CURLOPT_HTTPHEADER, exchange.Lines);
    Set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    Set(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L); // a proxy's answer is no head
    Set(easy, CURLOPT_NOSIGNAL, 1L);
    // Without it, ending an exchange waits for a name lookup that is still running.
    Set(easy, CURLOPT_QUICK_EXIT, 1L);
    Set(easy, CURLOPT_ERRORBUFFER, exchange.ErrorBuffer);
    Set(easy, CURLOPT_HEADERFUNCTION, &GetTransfer::OnHeadLine);
    Set(easy, CURLOPT_HEADERDATA, this);
    Set(easy, CURLOPT_WRITEFUNCTION, &GetTransfer::OnBody);
    Set(easy, CURLOPT_WRITEDATA, this);
    // A new connection's address is checked when the socket is made for it, after the name was
    // resolved: a name that resolves differently between a check and the connect cannot slip
    // through. A kept connection opens no socket: its address is checked before each request.
    Set(easy, CURLOPT_OPENSOCKETFUNCTION, &GetTransfer::OnOpenSocket);
    Set(easy, CURLOPT_OPENSOCKETDATA, this);
    Set(easy, CURLOPT_PREREQFUNCTION, &GetTransfer::OnRequestReady);
    Set(easy, CURLOPT_PREREQDATA, this);
}

// The compiled-in page's request: HTTP/1.0, the body to the close, a fresh name and connection
// each time, and none kept.
void GetTransfer::AskPlainly(Exchange& exchange) {
    Set(exchange.Easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    Set(exchange.Easy, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    Set(exchange.Easy, CURLOPT_DNS_CACHE_TIMEOUT, 0L);
    Set(exchange.Easy, CURLOPT_FRESH_CONNECT, 1L);
    Set(exchange.Easy, CURLOPT_FORBID_REUSE, 1L);
}

void GetTransfer::AskAsSource(Exchange& exchange) {
    Set(exchange.Easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    Set(exchange.Easy, CURLOPT_USERAGENT, SourceUserAgent().c_str());
    Set(exchange.Easy, CURLOPT_ACCEPT_ENCODING, ""); // all that this libcurl decodes
    Set(exchange.Easy, CURLOPT_DNS_CACHE_TIMEOUT, SourceNameLifetimeSeconds);
    SendLogin(exchange);
    for (const std::string& line : Request.ConditionalLines)
        AddLine(exchange.Lines, line);
}

// netrc is read for the host the user set only: its default entry, which names no host, is meant
// for that one, and a redirect elsewhere must not collect it.
void GetTransfer::SendLogin(Exchange& exchange) {
    const bool userSetHost = UrlHost(Target) == UserSetHost;
    Set(exchange.Easy, CURLOPT_NETRC,
        static_cast<long>(userSetHost ? CURL_NETRC_OPTIONAL : CURL_NETRC_IGNORED));
    if (const char* netrc = std::getenv("NETRC"); userSetHost && netrc && *netrc)
        Set(exchange.Easy, CURLOPT_NETRC_FILE, netrc);
    // A user without a password leaves the login to netrc: libcurl looks nothing up once a user
    // is set.
    const std::optional<HttpLogin>& login = Request.Login;
    if (!login || login->Password.empty() || !SameOrigin(Target, Request.LoginFor))
        return;
    Set(exchange.Easy, CURLOPT_USERNAME, login->User.c_str());
    Set(exchange.Easy, CURLOPT_PASSWORD, login->Password.c_str());
}

std::optional<HttpOutcome> GetTransfer::Conclude(CURLcode code) {
    if (Current->StoppedAfterRedirectHead)
        code = CURLE_OK;
    if (std::optional<HttpFailure> failure = FailureOf(code)) {
        EndExchange();
        return HttpOutcome{std::nullopt, std::move(failure)};
    }
    const AnswerCollector& answer = Current->Answer;
    const int status = answer.StatusCode();
    if (Redirects == 0)
        PublicOnly = PublicOnly || StartsOnPublicHost();
    if (status == 304 && Request.AsSource && !Request.ConditionalLines.empty())
        return Answered();
    NextStep next = DecideAfterAnswer(status, answer.HeaderField("Location"), Target, Redirects,
                                      Request.MaxRedirects);
    if (next.What == NextStep::Kind::Fail)
        return Failed(HttpFailureKind::Redirect, std::move(next.Text));
    if (next.What == NextStep::Kind::Done) {
        // Over HTTP/1.1 libcurl itself fails a short body; its length is then that of the decoded
        // body, which Content-Length (of the encoded one) does not tell.
        if (const std::optional<std::string> cutShort = CutShortMessage(answer);
            cutShort && !Request.AsSource)
            return Failed(HttpFailureKind::Network, *cutShort);
        return Answered();
    }
    MovedForGood = MovedForGood && IsPermanentRedirect(status);
    if (MovedForGood)
        MovedTo = next.Text;
    Target = std::move(next.Text);
    ++Redirects;
    EndExchange();
    if (std::optional<HttpFailure> failure = StartExchange())
        return HttpOutcome{std::nullopt, std::move(failure)};
    return std::nullopt;
}

std::optional<HttpFailure> GetTransfer::FailureOf(CURLcode code) const {
    const Exchange& exchange = *Current;
    if (code == CURLE_COULDNT_RESOLVE_HOST)
        return HttpFailure{HttpFailureKind::NoHost,
                           TextOf("Failure", "The server's name cannot be found")};
    if (exchange.Answer.Fault() != AnswerFault::None)
        return HttpFailure{HttpFailureKind::TooLarge,
                           FaultMessage(exchange.Answer.Fault(), Request.MaxBodyBytes)};
    if (code == CURLE_OK)
        return std::nullopt;
    if (!exchange.RefusedAddress.empty())
        return HttpFailure{HttpFailureKind::PrivateNetwork,
                           PrivateNetworkMessage(exchange.RefusedAddress)};
    long osErrno = 0;
    if (curl_easy_getinfo(exchange.Easy, CURLINFO_OS_ERRNO, &osErrno) != CURLE_OK)
        osErrno = 0; // the message then goes without the socket error
    return HttpFailure{KindOf(code), TransferFailureMessage(code, osErrno, exchange.ErrorBuffer)};
}

// Through a proxy the host's address is the proxy's to find: only an address or "localhost"
// written in the URL says the source is on this machine or a private network, and the source counts
// as public otherwise, so the hosts it leads to that bypass the proxy are judged.
bool GetTransfer::StartsOnPublicHost() const {
    if (!Current->Proxy.empty())
        return !HostNamesPrivateNetwork(UrlHost(Target));
    const char* connected = nullptr;
    if (curl_easy_getinfo(Current->Easy, CURLINFO_PRIMARY_IP, &connected) != CURLE_OK)
        connected = nullptr;
    return !IsPrivateNetworkAddress(connected ? connected : "");
}

HttpOutcome GetTransfer::Answered() {
    AnswerCollector& answer = Current->Answer;
    GetAnswer answered{answer.StatusCode(), answer.Header(), answer.TakeBody(), MovedTo,
                       PublicOnly,          std::move(Place)};
    EndExchange();
    return {std::move(answered), std::nullopt};
}

std::size_t GetTransfer::OnHeadLine(char* data, std::size_t, std::size_t size, void* self) {
    auto& transfer = *static_cast<GetTransfer*>(self);
    Exchange& exchange = *transfer.Current;
    if (!exchange.Answer.AddHeadLine({data, size}))
        return 0;
    // A redirect's body is never read: the next address is all it gives.
    if (exchange.Answer.HeadComplete() &&
        ClassifyStatus(exchange.Answer.StatusCode()) == StatusKind::Redirect) {
        exchange.StoppedAfterRedirectHead = true;
        return 0;
    }
    return size;
}

// A paused exchange reads nothing more from its socket; libcurl keeps the bytes it holds and hands
// them over again once it goes on.
std::size_t GetTransfer::OnBody(char* data, std::size_t, std::size_t size, void* self) {
    auto& transfer = *static_cast<GetTransfer*>(self);
    AnswerCollector& answer = transfer.Current->Answer;
    if (!transfer.HasPlaceFor(answer.Body().size() + size))
        return CURL_WRITEFUNC_PAUSE;
    return answer.AddBody({data, size}) ? size : 0;
}

// The compiled-in page is fetched alone and never waits for a place.
bool GetTransfer::HasPlaceFor(std::size_t bytes) {
    const bool needsPlace = Request.AsSource && bytes > AnswerPlaces::BytesWithoutPlace;
    if (needsPlace && !Place)
        Place = Places.TryTake();
    WaitingForPlace = needsPlace && !Place;
    return !WaitingForPlace;
}

CURLcode GetTransfer::AskForPlaceAgain() {
    return curl_easy_pause(Current->Easy, CURLPAUSE_CONT);
}

curl_socket_t GetTransfer::OnOpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
    if (!static_cast<GetTransfer*>(self)->MayUse(AddressText(&address->addr)))
        return CURL_SOCKET_BAD;
    return ::socket(address->family, address->socktype, address->protocol);
}

int GetTransfer::OnRequestReady(void* self, char* address, char*, int, int) {
    return static_cast<GetTransfer*>(self)->MayUse(address ? address : "") ? CURL_PREREQFUNC_OK
                                                                           : CURL_PREREQFUNC_ABORT;
}

// The proxy is not judged: what it reaches is the proxy's to decide.
bool GetTransfer::MayUse(const std::string& address) {
    if (!PublicOnly || !Current->Proxy.empty() || !IsPrivateNetworkAddress(address))
        return true;
    Current->RefusedAddress = address;
    return false;
}
