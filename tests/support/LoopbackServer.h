#pragma once

// A scripted HTTP server on 127.0.0.1 (or another address of the loopback device inside a
// private network namespace) for tests and benchmarks. It runs on its own thread with
// plain POSIX sockets, takes connections one at a time, reads each request head and hands the
// connection to the script. It stops by itself when destroyed: every wait in it also watches a stop
// pipe.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Binds a listening socket to `ip` on `port` (0: a free one); returns the descriptor and the port.
// Raises std::runtime_error when it cannot.
std::pair<int, int> ListenOnLoopback(const std::string& ip, int port);

class LoopbackServer {
public:
    class Connection {
    public:
        Connection(int descriptor, int stopDescriptor, std::string request);
        const std::string& Request() const { return RequestHead; }
        std::string Target() const;        // second field of the request line
        bool Send(std::string_view bytes); // false once the client is gone
        void Reset();                      // aborts the connection with a TCP reset
        // Waits `span`; false as soon as the client closes or the server stops.
        bool Idle(std::chrono::milliseconds span);
        bool ClientClosed() const { return SawClientClose; }
        bool WasReset() const { return ResetSent; }

    private:
        int Descriptor;
        int StopDescriptor;
        std::string RequestHead;
        bool SawClientClose = false;
        bool ResetSent = false;
    };
    using Script = std::function<void(Connection&)>;

    // Port 0 takes any free port.
    explicit LoopbackServer(Script script, int port = 0, std::string address = "127.0.0.1");
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return ListenPort; }
    // The script for the connections accepted from now on.
    void SetScript(Script script);
    std::string Url(std::string_view target = "/") const;
    std::vector<std::string> Requests() const;
    // Waits at most 5 s until the client has closed `count` connections; true when it has.
    bool WaitForClientCloses(int count) const;

private:
    void Run();
    void Serve(int descriptor);
    std::string ReadRequestHead(int descriptor) const;

    Script ConnectionScript;
    int ListenDescriptor = -1;
    int StopPipe[2] = {-1, -1};
    int ListenPort = 0;
    std::string Address;
    mutable std::mutex Mutex;
    mutable std::condition_variable Changed;
    std::vector<std::string> ReceivedRequests;
    int ClientCloses = 0;
    std::thread Thread;
};

// A loopback port with nothing listening on it (bound once, then closed).
int UnusedLoopbackPort();

// "HTTP/1.0 <status line rest>\r\n<headers>\r\n" followed by the body.
std::string HttpAnswer(std::string_view status, std::string_view headers, std::string_view body);

// `bytes` compressed with gzip, for answers with Content-Encoding: gzip.
std::string Gzipped(std::string_view bytes);

// A script that sends `bytes` and closes.
LoopbackServer::Script Answering(std::string bytes);
