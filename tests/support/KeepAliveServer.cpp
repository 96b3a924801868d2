/*
 * Runs the keep-alive test server: the constructor builds the one fixed answer, listens on a free
 * loopback port and starts Run on a thread, which polls the stop pipe, the listening socket and
 * every open connection together. The destructor closes the pipe's write end to end that thread.
 */
#include "KeepAliveServer.h"

#include "LoopbackServer.h"

#include <fcntl.h>
#include <map>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <tuple>
#include <unistd.h>
#include <vector>

KeepAliveServer::KeepAliveServer(std::string body)
    : Answer("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nCache-Control: max-age=0\r\n"
             "Content-Length: " +
             std::to_string(body.size()) + "\r\n\r\n" + body) {
    std::tie(ListenDescriptor, ListenPort) = ListenOnLoopback("127.0.0.1", 0);
    if (::pipe2(StopPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make the stop pipe");
    Thread = std::thread([this] { Run(); });
}

KeepAliveServer::~KeepAliveServer() {
    ::close(StopPipe[1]);
    // Closing the write end wakes Run's poll; the read end and listening socket are closed only
    // after the join, so the thread never polls a closed descriptor.
    Thread.join();
    ::close(StopPipe[0]);
    ::close(ListenDescriptor);
}

std::string KeepAliveServer::Url(std::string_view target) const {
    return "http://127.0.0.1:" + std::to_string(ListenPort) + std::string(target);
}

// Each connection's unanswered bytes; a request head ends at its blank line and has no body. The
// answers are small enough to go out in one send on loopback.
void KeepAliveServer::Run() {
    std::map<int, std::string> pending;
    for (;;) {
        std::vector<pollfd> watched{{StopPipe[0], POLLIN, 0}, {ListenDescriptor, POLLIN, 0}};
        for (const auto& [descriptor, bytes] : pending)
            watched.push_back({descriptor, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0 || watched[0].revents != 0)
            break;
        if (watched[1].revents != 0) {
            const int accepted = ::accept4(ListenDescriptor, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted >= 0) {
                // An empty entry is enough for the connection to be watched from the next poll on.
                pending[accepted];
                ++Accepted;
            }
        }
        for (std::size_t n = 2; n < watched.size(); ++n) {
            if (watched[n].revents == 0)
                continue;
            const int descriptor = watched[n].fd;
            char buffer[4096];
            const ssize_t received = ::recv(descriptor, buffer, sizeof buffer, 0);
            // End of stream or an error closes the connection and forgets its bytes.
            if (received <= 0) {
                ::close(descriptor);
                pending.erase(descriptor);
                continue;
            }
            std::string& bytes = pending[descriptor];
            bytes.append(buffer, static_cast<std::size_t>(received));
            // Every complete head in the buffer gets one answer, so two pipelined requests read in
            // one recv are answered in order, while a partial head waits for more bytes.
            for (std::size_t end; (end = bytes.find("\r\n\r\n")) != std::string::npos;) {
                bytes.erase(0, end + 4);
                ::send(descriptor, Answer.data(), Answer.size(), MSG_NOSIGNAL);
                ++Answered;
            }
        }
    }
    for (const auto& [descriptor, bytes] : pending)
        ::close(descriptor);
}
