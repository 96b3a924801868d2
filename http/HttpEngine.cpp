#include "HttpEngine.h"

#include "GetTransfer.h"
#include "HttpWait.h"

#include <QSocketNotifier>
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

using namespace std::chrono;

namespace {

// Enough for the sources' hosts to keep their connections from one refresh to the next.
constexpr long KeptConnections = 32;
constexpr milliseconds LongestTimer = hours(24);

template <class Value> void Set(CURLM* multi, CURLMoption option, Value value) {
    if (const CURLMcode code = curl_multi_setopt(multi, option, value); code != CURLM_OK)
        throw std::runtime_error("libcurl refused multi option " + std::to_string(option) + ": " +
                                 curl_multi_strerror(code));
}

milliseconds Bounded(milliseconds span) {
    return std::clamp(span, milliseconds::zero(), LongestTimer);
}

} // namespace

// The static's initialisation is the only one, and a thread that comes second waits for it.
void InitialiseLibcurl() {
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        throw std::runtime_error(std::string("libcurl cannot start: ") +
                                 curl_easy_strerror(initialised));
}

struct HttpEngine::Running {
    std::unique_ptr<GetTransfer> Transfer; // none once concluded
    QTimer Deadline;
    std::optional<HttpOutcome> Outcome; // kept from the conclusion until it is delivered
    unsigned long long Order = 0;
};

HttpEngine::HttpEngine(AnswerPlaces& places, QObject* parent) : QObject(parent), Places(places) {
    InitialiseLibcurl();
    Multi = curl_multi_init();
    if (!Multi)
        throw std::runtime_error("libcurl cannot start: out of memory");
    try {
        Set(Multi, CURLMOPT_SOCKETFUNCTION, &HttpEngine::OnSocket);
        Set(Multi, CURLMOPT_SOCKETDATA, this);
        Set(Multi, CURLMOPT_TIMERFUNCTION, &HttpEngine::OnTimer);
        Set(Multi, CURLMOPT_TIMERDATA, this);
        Set(Multi, CURLMOPT_MAX_HOST_CONNECTIONS, ConnectionsPerHost);
        Set(Multi, CURLMOPT_MAXCONNECTS, KeptConnections);
    } catch (...) {
        curl_multi_cleanup(Multi);
        throw;
    }
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);
    connect(&Timer, &QTimer::timeout, this, [this] { Act(CURL_SOCKET_TIMEOUT, 0); });
    // A place may be released on a reader's thread: the engine's own thread hands it on.
    PlaceListener = Places.Listen([this] {
        QMetaObject::invokeMethod(
            this, [this] { GiveReleasedPlaces(); }, Qt::QueuedConnection);
    });
}

HttpEngine::~HttpEngine() {
    Places.Forget(PlaceListener);
    Gets.clear();
    curl_multi_cleanup(Multi); // closes the kept connections
}

std::unique_ptr<HttpGet> HttpEngine::Get(HttpRequest request) {
    auto get = std::make_unique<HttpGet>();
    HttpGet* key = get.get();
    auto running = std::make_unique<Running>();
    running->Order = ++Started;
    const milliseconds allowed = ceil<milliseconds>(request.Deadline - steady_clock::now());
    running->Transfer = std::make_unique<GetTransfer>(std::move(request), Places, key);
    running->Deadline.setSingleShot(true);
    running->Deadline.setTimerType(Qt::PreciseTimer); // a coarse one may overshoot 30 s by 1.5 s
    connect(&running->Deadline, &QTimer::timeout, this, [this, key, allowed] {
        Finish(key,
               {std::nullopt, HttpFailure{HttpFailureKind::TimedOut,
                                          HttpDeadline(std::max(allowed, 0ms)).TimedOutMessage()}});
    });
    running->Deadline.start(Bounded(allowed));
    connect(key, &QObject::destroyed, this, [this, key] { Drop(key); });
    GetTransfer& transfer = *running->Transfer;
    Gets.emplace(key, std::move(running));
    if (std::optional<HttpFailure> failure = transfer.Begin(Multi))
        Finish(key, {std::nullopt, std::move(failure)});
    return get;
}

int HttpEngine::OnSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
    static_cast<HttpEngine*>(self)->Watch(socket, what);
    return 0;
}

// Only starts the timer: libcurl is called back from the event loop, never from inside itself.
int HttpEngine::OnTimer(CURLM*, long milliseconds, void* self) {
    QTimer& timer = static_cast<HttpEngine*>(self)->Timer;
    if (milliseconds < 0)
        timer.stop();
    else
        timer.start(Bounded(std::chrono::milliseconds(milliseconds)));
    return 0;
}

// A notifier that libcurl no longer wants is disabled and deleted from the event loop, since
// libcurl may drop a socket from inside that socket's own notifier signal.
void HttpEngine::Watch(curl_socket_t socket, int what) {
    SocketWatch& watch = Notifiers[socket];
    const auto keep = [&](QSocketNotifier*& notifier, bool wanted, QSocketNotifier::Type type,
                          int event) {
        if (wanted && !notifier) {
            notifier = new QSocketNotifier(socket, type, this);
            connect(notifier, &QSocketNotifier::activated, this,
                    [this, socket, event] { Act(socket, event); });
        } else if (!wanted && notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
            notifier = nullptr;
        }
    };
    keep(watch.Read, what == CURL_POLL_IN || what == CURL_POLL_INOUT, QSocketNotifier::Read,
         CURL_CSELECT_IN);
    keep(watch.Write, what == CURL_POLL_OUT || what == CURL_POLL_INOUT, QSocketNotifier::Write,
         CURL_CSELECT_OUT);
    if (what == CURL_POLL_REMOVE)
        Notifiers.erase(socket);
}

void HttpEngine::Act(curl_socket_t socket, int events) {
    int running = 0;
    if (const CURLMcode code = curl_multi_socket_action(Multi, socket, events, &running);
        code != CURLM_OK)
        return FailEvery(std::string("libcurl cannot go on: ") + curl_multi_strerror(code));
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        void* tag = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &tag);
        Concluded(static_cast<HttpGet*>(tag), message->data.result);
    }
}

void HttpEngine::Concluded(HttpGet* get, CURLcode code) {
    const auto found = Gets.find(get);
    if (found == Gets.end() || !found->second->Transfer)
        return;
    if (std::optional<HttpOutcome> outcome = found->second->Transfer->Conclude(code))
        Finish(get, std::move(*outcome));
}

void HttpEngine::FailEvery(const std::string& why) {
    std::vector<HttpGet*> running;
    for (const auto& [get, state] : Gets)
        running.push_back(get);
    for (HttpGet* get : running)
        Finish(get, {std::nullopt, HttpFailure{HttpFailureKind::Resources, why}});
}

// The transfer ends here; the Get learns it from the event loop, where whatever it does next
// (drop itself, drop the engine) cannot pull anything from under libcurl.
void HttpEngine::Finish(HttpGet* get, HttpOutcome outcome) {
    const auto found = Gets.find(get);
    if (found == Gets.end() || found->second->Outcome)
        return;
    Running& running = *found->second;
    running.Transfer.reset();
    running.Deadline.stop();
    running.Outcome = std::move(outcome);
    QMetaObject::invokeMethod(
        this, [this, get] { Deliver(get); }, Qt::QueuedConnection);
}

void HttpEngine::Deliver(HttpGet* get) {
    const auto found = Gets.find(get);
    if (found == Gets.end() || !found->second->Outcome)
        return;
    HttpOutcome outcome = std::move(*found->second->Outcome);
    Gets.erase(found);
    get->Finish(std::move(outcome)); // the last thing: its receivers may drop the engine
}

void HttpEngine::Drop(HttpGet* get) {
    Gets.erase(get);
}

// The waiting transfers ask in the order their Gets began, while a place is free; each that gets
// none pauses again.
void HttpEngine::GiveReleasedPlaces() {
    std::vector<std::pair<unsigned long long, HttpGet*>> waiting;
    for (const auto& [get, running] : Gets)
        if (running->Transfer && running->Transfer->WaitsForPlace())
            waiting.emplace_back(running->Order, get);
    std::ranges::sort(waiting);
    for (const auto& [order, get] : waiting) {
        if (!Places.AnyFree())
            return;
        const auto found = Gets.find(get);
        if (found == Gets.end() || !found->second->Transfer)
            continue;
        if (const CURLcode code = found->second->Transfer->AskForPlaceAgain(); code != CURLE_OK)
            Concluded(get, code);
    }
}
