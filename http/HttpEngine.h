#pragma once

// The HTTP engine: every Get on ONE libcurl multi handle, driven by the event loop of the thread
// that made the engine. libcurl says which sockets to watch and when to call it back; socket
// notifiers and one timer do the watching, as curl's ghiper example does with GLib, so nothing
// waits and nothing polls. Connections and name lookups are kept in the multi handle and reused
// between the Gets of one host and between refreshes, at most two connections to one host and
// port at once (the others wait in libcurl's queue). A body over a megabyte waits for a place
// (AnswerPlaces) before it grows further, its transfer paused meanwhile.

#include "AnswerPlaces.h"
#include "HttpGet.h"

#include <QObject>
#include <QTimer>
#include <curl/curl.h>
#include <map>
#include <memory>
#include <string>

class GetTransfer;
class QSocketNotifier;

// Sets up libcurl's global state once; later calls do nothing. The program calls it in main before
// any thread starts, as libcurl asks; an engine calls it too, for programs that did not. Raises
// std::runtime_error when libcurl cannot start.
void InitialiseLibcurl();

class HttpEngine final : public QObject, public HttpGets {
    Q_OBJECT

public:
    // `places` bounds the large answers waiting at once, for every engine that shares it. Raises
    // std::runtime_error when libcurl cannot start.
    explicit HttpEngine(AnswerPlaces& places = AnswerPlaces::Program(), QObject* parent = nullptr);
    // Ends every running Get at once; none of them finishes after.
    ~HttpEngine() override;
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;

    // Starts the Get; it finishes from the event loop, never before this returns. Dropping the
    // HttpGet ends its transfer at once.
    std::unique_ptr<HttpGet> Get(HttpRequest request) override;

    // At most this many connections to one host and port at once.
    static constexpr long ConnectionsPerHost = 2;

private:
    struct Running;

    static int OnSocket(CURL*, curl_socket_t socket, int what, void* self, void*);
    static int OnTimer(CURLM*, long milliseconds, void* self);
    void Watch(curl_socket_t socket, int what);
    void Act(curl_socket_t socket, int events);
    void Concluded(HttpGet* get, CURLcode code);
    void FailEvery(const std::string& why);
    void Finish(HttpGet* get, HttpOutcome outcome);
    void Deliver(HttpGet* get);
    void Drop(HttpGet* get);
    void GiveReleasedPlaces();

    AnswerPlaces& Places;
    AnswerPlaces::Listener PlaceListener;
    CURLM* Multi = nullptr;
    QTimer Timer;
    struct SocketWatch {
        QSocketNotifier* Read = nullptr; // children of the engine
        QSocketNotifier* Write = nullptr;
    };
    std::map<curl_socket_t, SocketWatch> Notifiers;
    std::map<HttpGet*, std::unique_ptr<Running>> Gets;
    unsigned long long Started = 0; // Gets started, for their order
};
