#pragma once

// An HTTP/1.1 server on 127.0.0.1 that keeps its connections: it serves any number of them at
// once, answers every request on a connection with the same answer, and counts the TCP
// connections it accepted, so tests and benchmarks see whether a client reuses them. It runs on a
// thread of its own with plain POSIX sockets and stops when destroyed.

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

class KeepAliveServer {
public:
    // `body` goes out as a 200 with its Content-Length and Cache-Control: max-age=0.
    explicit KeepAliveServer(std::string body = "feed");
    ~KeepAliveServer();
    KeepAliveServer(const KeepAliveServer&) = delete;
    KeepAliveServer& operator=(const KeepAliveServer&) = delete;

    int Port() const { return ListenPort; }
    std::string Url(std::string_view target = "/") const;
    int Connections() const { return Accepted; }
    int Requests() const { return Answered; }

private:
    void Run();

    std::string Answer;
    int ListenDescriptor = -1;
    int StopPipe[2] = {-1, -1};
    int ListenPort = 0;
    std::atomic<int> Accepted = 0;
    std::atomic<int> Answered = 0;
    std::thread Thread;
};
