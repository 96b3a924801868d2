#pragma once

// What the HTTP component keeps of one answer while libcurl hands it over: the head line by line,
// then the body in chunks, each under a cap, so no server can make it hold more. Pure byte-string
// logic, no Qt and no network.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the component does with an answer, by its status number.
enum class StatusKind { Success, Redirect, Failure, Unsupported };

// Below 300 (299 included): success. 300, 301, 302, 303, 307, 308: a redirect to follow. 400 and
// above: failure. Every other 3xx: unsupported (the component does not loop on them).
StatusKind ClassifyStatus(int status);

// 400 and above: the answer is a failure, its body an error page.
bool IsFailureStatus(int status);

enum class AnswerFault {
    None,
    HeadTooLarge, // status line and header lines above the head cap
    BodyTooLarge, // body above the body cap
};

class AnswerCollector {
public:
    static constexpr std::size_t DefaultMaxHeadBytes = 64 * 1024;

    explicit AnswerCollector(std::size_t maxBodyBytes,
                             std::size_t maxHeadBytes = DefaultMaxHeadBytes);

    // One line of the head, its line end included. The blank line ends the head; a line after
    // it begins the head of a further answer (the real one after an interim 1xx). False, and
    // nothing kept, once the head would pass its cap.
    bool AddHeadLine(std::string_view line);
    // False, and nothing kept, once the body would pass its cap.
    bool AddBody(std::string_view bytes);

    AnswerFault Fault() const { return CurrentFault; }
    bool HeadComplete() const { return HeadEnded; }
    // The second blank-separated field of the status line; 0 when it is missing or no number.
    int StatusCode() const;
    // The status line and header lines as received, line ends included, the blank line not.
    const std::string& Header() const { return Head; }
    // The value of the first header field named `name` (any case), blanks around it removed;
    // empty when there is none.
    std::string HeaderField(std::string_view name) const;
    // The Content-Length of the head when it holds one plain decimal number.
    std::optional<std::uint64_t> AnnouncedLength() const;
    const std::string& Body() const { return Content; }
    std::string TakeBody() { return std::move(Content); }

private:
    std::size_t MaxBodyBytes;
    std::size_t MaxHeadBytes;
    AnswerFault CurrentFault = AnswerFault::None;
    bool HeadEnded = false;
    std::string Head;
    std::string Content;
};

// The value of the first header field named `name` (any case) in `head` (a status line and
// header lines), blanks around it removed; empty when there is none.
std::string HeaderFieldIn(std::string_view head, std::string_view name);

// The message for an answer whose connection closed before the length its head announced had
// arrived ("The connection closed after 1536 of 3221225472 bytes"); nullopt for a whole answer.
// More bytes than announced are fine: the body always runs to the close.
std::optional<std::string> CutShortMessage(const AnswerCollector& answer);
