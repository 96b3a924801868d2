#pragma once

// One Get as feed mode asks it of the engine: what is asked, how it ended, and the object that
// reports its end. Whatever starts Gets (the engine, or a test's table) hands out HttpGet objects
// and finishes each exactly once, from the event loop; dropping an HttpGet ends its transfer.

#include "AnswerCap.h"
#include "HttpUrl.h"

#include <QObject>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct HttpRequest {
    std::string Url;
    // A set source's polite HTTP/1.1 request (SourceRequest.h); false: the compiled-in page's
    // plain HTTP/1.0 GET, body to the close, no connection kept.
    bool AsSource = true;
    // "If-None-Match: ..." and "If-Modified-Since: ..." lines; with any, a 304 is an answer.
    std::vector<std::string> ConditionalLines = {};
    // Sent only to addresses of the origin of LoginFor; none: ~/.netrc may give one.
    std::optional<HttpLogin> Login = {};
    std::string LoginFor = {};
    // Every connection to public addresses; otherwise the first connection decides (a source on
    // a public host may not lead to this machine or a private network).
    bool PublicOnly = false;
    // The end of the time allowed for the whole Get, redirects and name lookups included; the
    // Gets of one refresh of a source (a page and the feed it names) share one.
    std::chrono::steady_clock::time_point Deadline;
    int Port = 0; // 0: the URL's own
    int MaxRedirects = 20;
    std::size_t MaxBodyBytes = MaxAnswerBytes;
};

// The answer that ended a Get (a status below 300, 304 to a conditional request, or 400 and above).
struct GetAnswer {
    int StatusCode = 0;
    std::string Header;  // the status line and header lines
    std::string Body;    // decoded; empty for a 304
    std::string MovedTo; // where permanent redirects first led; empty when none answered first
    bool StartedOnPublicHost = false; // the first connection went to a public address
    // Held while a large body waits to be read, so that only a bounded number wait at once:
    // release it (reset) once the body is read. A set source's only; none for the compiled-in
    // page.
    std::shared_ptr<void> Place = {};
};

enum class HttpFailureKind {
    NoHost,         // the host's name does not resolve
    TimedOut,       // the deadline passed
    PrivateNetwork, // a public source led to this machine or a private network
    TooLarge,       // the head or the body is over its cap
    Certificate,    // the server's certificate is not trusted
    Network,        // refused, reset, cut short, not HTTP
    Redirect,       // a loop, too many, or one that cannot be followed
    Address,        // not an http or https address, or an invalid one
    Resources,      // out of memory, or libcurl refused to start the transfer
};

struct HttpFailure {
    HttpFailureKind Kind = HttpFailureKind::Network;
    std::string Text; // UTF-8, in the user's language: "Connection refused", ...
};

// Exactly one of the two is set.
struct HttpOutcome {
    std::optional<GetAnswer> Answer;
    std::optional<HttpFailure> Failure;
};

class HttpGet : public QObject {
    Q_OBJECT

public:
    bool Finished() const { return Result.has_value(); }
    // The outcome, once finished; the answer's body moves out with it.
    HttpOutcome TakeOutcome();
    // By whoever runs the Get, once: keeps the outcome and emits finished.
    void Finish(HttpOutcome outcome);

signals:
    void finished();

private:
    std::optional<HttpOutcome> Result;
};

// What starts Gets: the engine, or a test's table.
class HttpGets {
public:
    virtual ~HttpGets() = default;
    // Never finishes the Get before returning it.
    virtual std::unique_ptr<HttpGet> Get(HttpRequest request) = 0;
};
