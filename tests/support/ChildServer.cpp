/*
 * Runs a script from the test support folder under python3 as a child whose standard output is a
 * pipe, and keeps the first line it prints as its ready sign. StartHttpsServer accepts the TLS
 * server only when that line reads "ready"; the destructor sends SIGTERM and reaps the child.
 */
#include "ChildServer.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string ReadFirstLine(int descriptor) {
    std::string line;
    char byte = 0;
    pollfd ready{descriptor, POLLIN, 0};
    // Each byte is waited for at most 10 s; a time-out, end of file or read error ends the line
    // with what was read so far, and the newline is not kept.
    while (::poll(&ready, 1, 10000) == 1 && ::read(descriptor, &byte, 1) == 1 && byte != '\n')
        line += byte;
    return line;
}

} // namespace

ChildServer::ChildServer(const std::string& script, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"python3",
                                      std::string(MARQUEL_TEST_SUPPORT_DIR "/") + script};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int output[2];
    if (::pipe(output) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    if (::posix_spawnp(&Pid, "python3", &actions, nullptr, argv.data(), environ) != 0)
        Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    // The parent's write end is already closed, so a child that exits without printing gives end
    // of file here instead of a full wait.
    Line = ReadFirstLine(output[0]);
    ::close(output[0]);
}

ChildServer::~ChildServer() {
    // Pid stays -1 when the spawn failed, so there is nothing to end.
    if (Pid <= 0)
        return;
    ::kill(Pid, SIGTERM);
    ::waitpid(Pid, nullptr, 0);
}

std::unique_ptr<ChildServer> StartHttpsServer(const std::string& certificate,
                                              const std::string& bodyFile) {
    const char* certs = std::getenv("MARQUEL_TEST_CERTS");
    if (certs == nullptr)
        return nullptr;
    const std::string named = std::string(certs) + "/" + certificate;
    auto server = std::make_unique<ChildServer>(
        "tls_server.py", std::vector<std::string>{named + ".pem", named + ".key", bodyFile});
    return server->ReadyLine() == "ready" ? std::move(server) : nullptr;
}
