#pragma once

// Taking a browser command line apart for a process start that uses no shell.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ProcessArgs {
    std::string Program;
    std::vector<std::string> Arguments;
};

// Whether a program would take the argument for one of its options instead of a link.
bool LooksLikeAnOption(std::string_view argument);

// The command line must begin with the program path in double quotes; the path (quotes removed)
// is the program. Everything after the closing quote, if anything, is exactly one argument, never
// split at blanks or quotes: it is the link. Returns nullopt (start nothing) when the command line
// does not begin with a quoted, non-empty path, or when the argument begins with "-", which the
// browser would take for one of its options instead of a link.
std::optional<ProcessArgs> SplitCommandLine(std::string_view commandLine);
