#pragma once

// A test server in a child process (one of the scripts beside this file). The first line it
// prints, once it is ready, is kept; the process is ended when the object goes.

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildServer {
public:
    // `script` is a file name in tests/support, run by python3 with `arguments`.
    ChildServer(const std::string& script, const std::vector<std::string>& arguments);
    ~ChildServer();
    ChildServer(const ChildServer&) = delete;
    ChildServer& operator=(const ChildServer&) = delete;

    // The line the server printed when it was ready; empty when it never got ready within 10 s.
    const std::string& ReadyLine() const { return Line; }

private:
    pid_t Pid = -1;
    std::string Line;
};

// tls_server.py on 127.0.0.1:443, showing the test certificate `certificate` (good, wronghost,
// expired or untrusted: see make-test-certs) and answering every request with the bytes of
// `bodyFile`. Only inside with-test-ca, which says where the certificates are; nullptr outside it
// or when the server does not get ready.
std::unique_ptr<ChildServer> StartHttpsServer(const std::string& certificate,
                                              const std::string& bodyFile);
