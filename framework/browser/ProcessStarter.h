#pragma once

// Starting a program on a command line, as the browser launcher does, without waiting for it.

#include <string>

// Starts the quoted program at the head of `commandLine` with the rest of the line as its only
// argument (the Shift_JIS bytes of a link, passed on as text), detached: no shell, no waiting, and
// no zombie once it ends. Starts nothing and returns false when the command line cannot be split
// (see SplitCommandLine: no quoted program, or an argument that the program would take for an
// option) or the program cannot be started; a failure is never reported otherwise.
bool StartProcess(const std::string& commandLine);
