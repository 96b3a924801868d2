#pragma once

// The exception family of our component layer. Every failure that reaches the user travels as one
// of these and ends in the standard exception display; messages are Shift_JIS bytes.

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

// The operating system refused a resource (a timer, the notification-area icon).
class EOutOfResources : public Exception {
    using Exception::Exception;
};

// A failure of the HTTP component's socket work.
class ESockError : public Exception {
    using Exception::Exception;
};

// A registry value that cannot be read as text.
class ERegistryException : public Exception {
    using Exception::Exception;
};

// A silent exception: it ends what is running (a fetch cut short because the program is closing)
// and the standard exception display shows nothing for it.
class EAbort : public Exception {
    using Exception::Exception;
};
