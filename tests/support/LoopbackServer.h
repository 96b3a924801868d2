#pragma once

// A scripted HTTP server on 127.0.0.1 in a thread of its own, so it answers while the program
// under test waits in its nested event loop. Connections are served one at a time.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    // Answers one connection: gets the socket, the request head and the server's stop flag.
    using Responder =
        std::function<void(int socket, const std::string& request, const std::atomic<bool>& stop)>;

    // Port 0 takes any free port.
    LoopbackServer(std::uint16_t port, Responder responder);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t Port() const { return port_; }
    void SetResponder(Responder responder);
    std::vector<std::string> Requests() const;

    // Sends the bytes as they are and closes.
    static Responder Answer(std::string bytes);
    // An answer with status line, no headers but the ones given, and a body.
    static Responder Page(int status, const std::string& body, const std::string& headers = "");
    // Reads the request and then says nothing until the server stops.
    static Responder Silence();

private:
    void AcceptLoop();
    void Serve(int socket);

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    Responder responder_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
