#pragma once

// Starting a program on a command line, as the browser launcher does, without waiting for it.

#include <string>

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Requests the start and returns at once; true when the start was requested.
    virtual bool Start(const std::string& commandLine) = 0;
};

// Starts processes for real, with StartProcess.
class SystemProcessStarter : public ProcessStarter {
public:
    bool Start(const std::string& commandLine) override;
};

// The starter the program uses unless a test hands it another.
ProcessStarter& DefaultProcessStarter();

// Starts the quoted program at the head of `commandLine` with the rest of the line as its only
// argument (the Shift_JIS bytes of a link, passed on as text), detached: no shell, no waiting, and
// no zombie once it ends. Starts nothing and returns false when the command line cannot be split
// (see SplitCommandLine: no quoted program, or an argument that the program would take for an
// option) or the program cannot be started; a failure is never reported otherwise.
bool StartProcess(const std::string& commandLine);
