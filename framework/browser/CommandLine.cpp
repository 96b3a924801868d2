/*
 * Splits a command line of the form "\"program\"link" into its program and at most one argument,
 * refusing input that lacks a quoted path or has an argument that looks like an option.
 */
#include "CommandLine.h"

bool LooksLikeAnOption(std::string_view argument) {
    return argument.starts_with('-');
}

std::optional<ProcessArgs> SplitCommandLine(std::string_view commandLine) {
    if (!commandLine.starts_with('"')) {
        return std::nullopt;
    }
    const auto closingQuote = commandLine.find('"', 1);
    // A closing quote at index 1 means the quoted path is empty.
    if (closingQuote == std::string_view::npos || closingQuote == 1) {
        return std::nullopt;
    }
    const auto argument = commandLine.substr(closingQuote + 1);
    if (LooksLikeAnOption(argument)) {
        return std::nullopt;
    }
    ProcessArgs args{std::string(commandLine.substr(1, closingQuote - 1)), {}};
    if (!argument.empty()) {
        args.Arguments.emplace_back(argument);
    }
    return args;
}
