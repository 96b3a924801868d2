#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int PollMilliseconds = 20;
constexpr std::size_t MaxRequestBytes = 64 * 1024;

bool WaitReadable(int socket, const std::atomic<bool>& stop) {
    pollfd entry{socket, POLLIN, 0};
    while (!stop) {
        const int ready = poll(&entry, 1, PollMilliseconds);
        if (ready != 0)
            return ready > 0;
    }
    return false;
}

std::string ReadRequestHead(int socket, const std::atomic<bool>& stop) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < MaxRequestBytes &&
           WaitReadable(socket, stop)) {
        const ssize_t got = recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    return head;
}

void SendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

LoopbackServer::LoopbackServer(std::uint16_t port, Responder responder)
    : responder_(std::move(responder)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0) {
        close(listener_);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
}

void LoopbackServer::SetResponder(Responder responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

std::vector<std::string> LoopbackServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackServer::AcceptLoop() {
    while (WaitReadable(listener_, stop_)) {
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0)
            Serve(connection);
    }
}

void LoopbackServer::Serve(int connection) {
    const std::string request = ReadRequestHead(connection, stop_);
    Responder responder;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        responder = responder_;
    }
    responder(connection, request, stop_);
    close(connection);
}

LoopbackServer::Responder LoopbackServer::Answer(std::string bytes) {
    return [bytes](int socket, const std::string&, const std::atomic<bool>&) {
        SendAll(socket, bytes);
    };
}

LoopbackServer::Responder LoopbackServer::Page(int status, const std::string& body,
                                               const std::string& headers) {
    return Answer("HTTP/1.0 " + std::to_string(status) + " Whatever\r\n" + headers + "\r\n" + body);
}

LoopbackServer::Responder LoopbackServer::Silence() {
    return [](int socket, const std::string&, const std::atomic<bool>& stop) {
        WaitReadable(socket, stop); // returns when the client closes or the server stops
    };
}
