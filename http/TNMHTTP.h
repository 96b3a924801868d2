#pragma once

// The form's HTTP client component: a GET on an engine of its own (HttpEngine: HTTP/1.0 for the
// compiled-in page, HTTP/1.1 with a source's request), over http or https, waiting in a nested
// event loop so the program stays live during a fetch. Each Get has an engine of its own, which
// keeps no name or connection for the next: every refresh sees the network as it is now. An
// instance and its Gets belong to the thread that made it: the form's runs on the GUI thread,
// those of several sources fetched at once each on a thread of its own.

#include <QObject>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class HttpDeadline;
struct GetAnswer;
struct HttpFailure;
struct HttpRequest;
struct SourceRequest;

enum class CmdType { CmdGET };

// Which addresses a Get may connect to. A source on a public host may not lead the program to
// this machine or a private network, where services trust their neighbours.
enum class NetworkReach {
    FromStart,  // the first connection decides: after a public address, public addresses only
    PublicOnly, // public addresses only, from the first connection on
};

class TNMHTTP : public QObject {
public:
    // What every instance needs set up once per program, before any thread starts. Raises
    // ESockError when libcurl cannot start.
    static void PrepareProgram();

    explicit TNMHTTP(QObject* owner = nullptr);

    bool InputFileMode = true; // kept for the layout; the body always goes to Body
    bool OutputFileMode = false;
    int Port = 0;       // 0: the port of the URL given to Get; redirects use theirs
    std::string Body;   // body of the last answer, bytes as received
    std::string Header; // status line and header lines of the last answer
    int StatusCode = 0; // status of the last answer
    // Where the permanent redirects (301, 308) that answered a Get first led, before any other
    // answer; empty when the first answer was none.
    std::string MovedTo;
    // Held while a body of over a megabyte waits to be read (AnswerPlaces): release it (reset)
    // once the body is read.
    std::shared_ptr<void> Place;

    // What Get raises for the compiled-in page when its host name does not resolve.
    static constexpr const char* NullRemoteAddress = "Null Remote Address";
    // Called when the host name does not resolve. Left false, Get raises "Null Remote Address"
    // ("The server's name cannot be found" with a source's request); set true, the handler has
    // dealt with it and Get ends with a silent EAbort.
    std::function<void(bool& Handled)> OnInvalidHost;
    // Called after the body of an answer of 400 or above has been read; Get then returns.
    std::function<void(CmdType Cmd)> OnFailure;

    // Bound on one whole Get: name lookups, connects, TLS handshakes and every answer of a
    // redirect chain.
    std::chrono::milliseconds TimeOut{30000};
    int MaxRedirects = 20;
    std::size_t MaxBodyBytes = 8u << 20;

    // Returns when the exchange is over: on success (status below 300) and after OnFailure.
    // Raises ESockError on network and certificate failures, time-out, caps, a connection closed
    // before the announced length, garbage answers, unfollowable 3xx, addresses other than http
    // and https, and a Get while one is running ("Already connected", which leaves the running
    // one alone); EAbort("") when the program ends the event loops meanwhile. The connection is
    // closed before Get returns or raises.
    void Get(const std::string& url);
    // The same under a deadline that the caller shares between the Gets of one task (a page and
    // the feed it names), in place of a TimeOut of its own. A connection that the reach forbids
    // is never opened, and Get raises ESockError naming the address.
    void Get(const std::string& url, const HttpDeadline& deadline,
             NetworkReach reach = NetworkReach::FromStart);
    // The same with the request of a source the user set (SourceRequest.h). A 304 to a
    // conditional request returns like a success; the body is then empty.
    void Get(const std::string& url, const HttpDeadline& deadline, const SourceRequest& request,
             NetworkReach reach = NetworkReach::FromStart);
    // True when the last Get's first connection went to a public address (or had to); through a
    // proxy, unless the address names this machine or a private network as written.
    bool StartedOnPublicHost() const { return PublicStart; }
    // True while a Get waits for the network.
    bool Busy() const { return Running; }

private:
    void Run(const std::string& url, const HttpDeadline& deadline, const SourceRequest* request,
             NetworkReach reach);
    HttpRequest RequestFor(const std::string& url, const HttpDeadline& deadline,
                           const SourceRequest* source, NetworkReach reach) const;
    void Keep(GetAnswer answer);
    [[noreturn]] void Raise(const HttpFailure& failure, bool forSource,
                            const HttpDeadline& deadline);
    [[noreturn]] void InvalidHost(bool forSource, const std::string& text);

    bool Running = false;
    bool PublicStart = false;
};
