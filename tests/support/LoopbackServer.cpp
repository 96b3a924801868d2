/*
 * Run accepts one connection at a time; Serve reads its request head, records it under the mutex,
 * runs a copy of the current script outside the lock, then half-closes, waits for the client to
 * close, counts that close and wakes WaitForClientCloses. Every blocking wait goes through
 * PollWithStop, so closing the stop pipe's write end in the destructor ends any of them.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Bounds each single wait on a client: one POLLOUT in Send, one quiet stretch while reading a
// head, the idle after the script, and WaitForClientCloses.
constexpr int ClientCloseWaitMs = 5000;
// Reading a head without a blank line stops once this much or more has arrived, and it goes to the
// script as it is.
constexpr std::size_t MaxRequestHeadBytes = 64 * 1024;

sockaddr_in LoopbackAddress(const std::string& ip, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (::inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + ip);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

// Polls `descriptor` for `events` and the stop pipe; returns the descriptor's revents, 0 on
// time-out, -1 when stopping.
int PollWithStop(int descriptor, short events, int stopDescriptor, int timeoutMs) {
    std::array<pollfd, 2> fds{pollfd{descriptor, events, 0}, pollfd{stopDescriptor, POLLIN, 0}};
    int ready = 0;
    do {
        ready = ::poll(fds.data(), fds.size(), timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // Any event on the stop pipe, including the hang-up when its write end closes, counts as
    // stopping even if the descriptor is ready too.
    if (ready < 0 || fds[1].revents != 0)
        return -1;
    return fds[0].revents;
}

} // namespace

std::pair<int, int> ListenOnLoopback(const std::string& ip, int port) {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address = LoopbackAddress(ip, port);
    socklen_t length = sizeof address;
    if (descriptor < 0 || ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(descriptor, 16) != 0 ||
        ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on " + ip);
    // getsockname reads back the port the kernel chose when `port` was 0.
    return {descriptor, ntohs(address.sin_port)};
}

LoopbackServer::Connection::Connection(int descriptor, int stopDescriptor, std::string request)
    : Descriptor(descriptor), StopDescriptor(stopDescriptor), RequestHead(std::move(request)) {}

std::string LoopbackServer::Connection::Target() const {
    // For "GET /feed HTTP/1.1" start is 4 and the next blank is at 9, giving "/feed".
    const std::size_t start = RequestHead.find(' ') + 1;
    return RequestHead.substr(start, RequestHead.find(' ', start) - start);
}

bool LoopbackServer::Connection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // The socket is non-blocking, so each round waits for room; 5 s without room, or a stop,
        // fails the send. A would-block or interrupted send returns -1 and advances by nothing.
        if (PollWithStop(Descriptor, POLLOUT, StopDescriptor, ClientCloseWaitMs) <= 0)
            return false;
        const ssize_t sent = ::send(Descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(sent, 0)));
    }
    return true;
}

void LoopbackServer::Connection::Reset() {
    // Linger on with zero time makes the later close send a reset; the flag tells Serve to skip
    // its half-close and idle wait.
    const linger abortive{1, 0};
    ::setsockopt(Descriptor, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ResetSent = true;
}

bool LoopbackServer::Connection::Idle(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (!SawClientClose) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return true;
        const int events =
            PollWithStop(Descriptor, POLLIN, StopDescriptor, static_cast<int>(left.count()));
        if (events < 0)
            return false;
        std::array<char, 4096> scratch;
        if (events != 0)
            SawClientClose = ::recv(Descriptor, scratch.data(), scratch.size(), 0) <= 0;
    }
    return false;
}

LoopbackServer::LoopbackServer(Script script, int port, std::string address)
    : ConnectionScript(std::move(script)), Address(std::move(address)) {
    std::tie(ListenDescriptor, ListenPort) = ListenOnLoopback(Address, port);
    if (::pipe2(StopPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make the stop pipe");
    Thread = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
    ::close(StopPipe[1]);
    Thread.join();
    ::close(StopPipe[0]);
    ::close(ListenDescriptor);
}

std::string LoopbackServer::Url(std::string_view target) const {
    return "http://" + Address + ":" + std::to_string(ListenPort) + std::string(target);
}

void LoopbackServer::SetScript(Script script) {
    // Serve copies the script under the same lock, so a connection gets the old script or the new
    // one whole.
    const std::lock_guard lock(Mutex);
    ConnectionScript = std::move(script);
}

std::vector<std::string> LoopbackServer::Requests() const {
    const std::lock_guard lock(Mutex);
    return ReceivedRequests;
}

bool LoopbackServer::WaitForClientCloses(int count) const {
    std::unique_lock lock(Mutex);
    // Serve counts and notifies under the mutex, so no close is missed between the check and the
    // wait.
    return Changed.wait_for(lock, std::chrono::milliseconds(ClientCloseWaitMs),
                            [&] { return ClientCloses >= count; });
}

void LoopbackServer::Run() {
    // Serve runs on this thread, so later clients queue in the listen backlog of 16 until it
    // returns; a failed accept is skipped.
    while (PollWithStop(ListenDescriptor, POLLIN, StopPipe[0], -1) > 0) {
        const int descriptor =
            ::accept4(ListenDescriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor >= 0)
            Serve(descriptor);
    }
}

// After the script, the server's side is shut so the client sees the end of the answer, then
// the server waits for the client to close its side: that is what WaitForClientCloses counts.
void LoopbackServer::Serve(int descriptor) {
    Connection connection(descriptor, StopPipe[0], ReadRequestHead(descriptor));
    Script script;
    {
        const std::lock_guard lock(Mutex);
        ReceivedRequests.push_back(connection.Request());
        // The script runs on a copy outside the lock, so Requests and SetScript are not held up
        // while it sends or idles.
        script = ConnectionScript;
    }
    script(connection);
    if (!connection.WasReset()) {
        ::shutdown(descriptor, SHUT_WR);
        connection.Idle(std::chrono::milliseconds(ClientCloseWaitMs));
    }
    ::close(descriptor);
    const std::lock_guard lock(Mutex);
    // Only connections where a client close was seen count; after a reset the server does not wait
    // for one.
    ClientCloses += connection.ClientClosed() ? 1 : 0;
    Changed.notify_all();
}

std::string LoopbackServer::ReadRequestHead(int descriptor) const {
    std::string head;
    std::array<char, 4096> buffer;
    // Stops at the first blank line, at the size cap, after 5 s without data, on stop or at end of
    // stream; whatever arrived, possibly nothing, is the head.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < MaxRequestHeadBytes &&
           PollWithStop(descriptor, POLLIN, StopPipe[0], ClientCloseWaitMs) > 0) {
        const ssize_t received = ::recv(descriptor, buffer.data(), buffer.size(), 0);
        if (received <= 0)
            break;
        head.append(buffer.data(), static_cast<std::size_t>(received));
    }
    return head;
}

int UnusedLoopbackPort() {
    const auto [descriptor, port] = ListenOnLoopback("127.0.0.1", 0);
    ::close(descriptor);
    return port;
}

std::string HttpAnswer(std::string_view status, std::string_view headers, std::string_view body) {
    // The caller's headers each end in \r\n and the added \r\n is the blank line: ("200 OK",
    // "Content-Length: 2\r\n", "hi") gives "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi".
    return "HTTP/1.0 " + std::string(status) + "\r\n" + std::string(headers) + "\r\n" +
           std::string(body);
}

LoopbackServer::Script Answering(std::string bytes) {
    return [bytes = std::move(bytes)](LoopbackServer::Connection& c) {
        // Send's result is dropped; Serve half-closes and closes the connection once the script
        // returns.
        c.Send(bytes);
    };
}

std::string Gzipped(std::string_view bytes) {
    z_stream stream{};
    // 15 + 16: a gzip header and trailer around the deflate stream.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // deflateBound is the largest possible output, so the single Z_FINISH call completes the
    // stream; total_out then trims the string to its real size.
    std::string compressed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    deflate(&stream, Z_FINISH);
    compressed.resize(stream.total_out);
    deflateEnd(&stream);
    return compressed;
}
