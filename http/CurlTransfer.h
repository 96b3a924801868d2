#pragma once

// One exchange of the HTTP component on libcurl's multi interface. libcurl says which sockets to
// watch and when to call it back; Qt socket notifiers and a timer do the watching inside a
// NestedWait, so the GUI thread stays live during the fetch and nothing polls.

#include "HttpAnswer.h"
#include "HttpWait.h"
#include "SourceRequest.h"

#include <QSocketNotifier>
#include <QTimer>
#include <curl/curl.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TransferResult {
    CURLcode Code = CURLE_OK;
    long OsErrno = 0;             // the socket error behind Code, 0 when there is none
    std::string Detail;           // libcurl's own description, may be empty
    std::string ConnectedAddress; // the IP address connected to (a proxy's, through one)
    std::string RefusedAddress;   // a private-network address not connected to, if any
    bool ThroughProxy = false;    // the exchange went through a proxy (ProxyFor)
};

// Sets up libcurl's global state once; later calls do nothing. The program calls it in main before
// any thread starts, as libcurl asks; a transfer calls it too, for programs that did not.
void InitialiseLibcurl();

class CurlTransfer {
public:
    // A GET of `url` into `answer`: HTTP/1.0, a Host line and no User-Agent, the body read to the
    // close of the connection, no redirect followed, certificates verified against the system
    // store, only http and https, the proxy ProxyFor chooses, and no name or connection kept for
    // a later exchange. Reading ends after the head of a redirect. With publicOnly, no connection
    // is opened to a host on a private-network address; the proxy is not judged, as what it
    // reaches is the proxy's to decide. With `source`, the
    // request is the one of a source the user set (SourceRequest.h), and the body ends where its
    // head says, as HTTP/1.1 has it. Raises ESockError naming the option when libcurl refuses one.
    CurlTransfer(const std::string& url, AnswerCollector& answer, bool publicOnly = false,
                 const SourceRequest* source = nullptr);
    ~CurlTransfer(); // ends the exchange and closes its connection
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Runs the exchange to its end. Raises what NestedWait::Run raises (deadline, program ends),
    // and ESockError when libcurl's multi interface fails.
    TransferResult Run(const HttpDeadline& deadline);

private:
    static int OnSocket(CURL*, curl_socket_t socket, int what, void* self, void*);
    static int OnTimer(CURLM*, long milliseconds, void* self);
    static std::size_t OnHeadLine(char* data, std::size_t, std::size_t size, void* self);
    static std::size_t OnBody(char* data, std::size_t, std::size_t size, void* self);
    static curl_socket_t OnOpenSocket(void* self, curlsocktype, curl_sockaddr* address);
    void Prepare(const std::string& url, const SourceRequest* source); // handles and options
    void AskPlainly();
    void AskAsSource(const SourceRequest& source);
    void SendLogin(const SourceRequest& source);
    template <class Value> void Set(CURLoption option, Value value);
    template <class Value> void Set(CURLMoption option, Value value);
    void Release();
    void Watch(curl_socket_t socket, int what);
    void AddNotifier(curl_socket_t socket, QSocketNotifier::Type type, int event);
    void Act(curl_socket_t socket, int events);

    AnswerCollector& Answer;
    std::string Url;
    CURLM* Multi = nullptr;
    CURL* Easy = nullptr;
    curl_slist* HeaderLines = nullptr;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    QTimer Timer;
    std::vector<std::unique_ptr<QSocketNotifier>> Notifiers;
    // Notifiers that libcurl no longer wants: disabled, and kept until the exchange ends, since
    // libcurl may drop a socket from inside that socket's own notifier signal.
    std::vector<std::unique_ptr<QSocketNotifier>> Retired;
    NestedWait* Wait = nullptr;
    std::optional<CURLcode> Result;
    CURLMcode MultiFailure = CURLM_OK;
    bool StoppedAfterRedirectHead = false;
    bool PublicOnly;
    std::string Proxy; // empty: the host itself is connected to
    std::string RefusedAddress;
};
