#pragma once

// The form's HTTP client component: the compiled-in page's plain HTTP/1.0 GET on an engine of its
// own (HttpEngine), over http or https, waiting in a nested event loop so the program stays live
// during a fetch. Each Get has an engine of its own, which keeps no name or connection for the
// next: every refresh sees the network as it is now. An instance and its Gets belong to the thread
// that made it: the form's runs on the GUI thread.

#include "AnswerCap.h"
#include "Exception.h"

#include <QObject>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

class HttpDeadline;
struct GetAnswer;
struct HttpFailure;
struct HttpRequest;

enum class CmdType { CmdGET };

// What Get raises when the page's host name does not resolve: "Null Remote Address", the
// component's own words, which the start of the program tells from other failures by this type.
class EHostNotFound : public ESockError {
public:
    EHostNotFound();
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

    // Called when the host name does not resolve. Left false, Get raises EHostNotFound; set true,
    // the handler has dealt with it and Get ends with a silent EAbort.
    std::function<void(bool& Handled)> OnInvalidHost;
    // Called after the body of an answer of 400 or above has been read; Get then returns.
    std::function<void(CmdType Cmd)> OnFailure;

    // Bound on one whole Get: name lookups, connects, TLS handshakes and every answer of a
    // redirect chain.
    std::chrono::milliseconds TimeOut{30000};
    int MaxRedirects = 20;
    std::size_t MaxBodyBytes = MaxAnswerBytes;

    // Returns when the exchange is over: on success (status below 300) and after OnFailure.
    // Raises ESockError on network and certificate failures, time-out, caps, a connection closed
    // before the announced length, garbage answers, unfollowable 3xx, addresses other than http
    // and https, and a Get while one is running ("Already connected", which leaves the running
    // one alone); EAbort("") when the program ends the event loops meanwhile. The connection is
    // closed before Get returns or raises.
    void Get(const std::string& url);
    // True while a Get waits for the network.
    bool Busy() const { return Running; }

private:
    HttpRequest RequestFor(const std::string& url, const HttpDeadline& deadline) const;
    void Keep(GetAnswer answer);
    [[noreturn]] void Raise(const HttpFailure& failure, const HttpDeadline& deadline);
    [[noreturn]] void InvalidHost();

    bool Running = false;
};
