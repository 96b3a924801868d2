#pragma once

// A test server in a child process (one of the scripts beside this file). The first line it
// prints, once it is ready, is kept; the process is ended when the object goes.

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
