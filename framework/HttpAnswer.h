#pragma once

// Reading an HTTP/1.0 answer as its bytes arrive: the status line, the header lines, then the body
// up to the close of the connection (Content-Length plays no part in finding the end). Pure
// byte-string logic with bounded memory: the head and the body each have a cap.

#include <cstddef>
#include <string>
#include <string_view>

enum class AnswerState {
    StatusLine,  // waiting for the end of the status line
    HeaderLines, // status line read; waiting for the blank line that ends the head
    Body,        // head read; every further byte belongs to the body
    Complete,    // the connection closed and the answer is whole
    Failed,      // see AnswerFault; nothing more is read
};

enum class AnswerFault {
    None,
    BadStatusLine, // missing, or not "HTTP/<digits>.<digits> <status 100-999>"
    HeadTooLarge,  // status line and header lines above the head cap
    BodyTooLarge,  // body above the body cap
};

// What the component does with an answer, by its status number.
enum class StatusKind { Success, Redirect, Failure, Unsupported };

// Below 300 (299 included): success. 300, 301, 302, 303, 307, 308: a redirect to follow. 400 and
// above: failure. Every other 3xx: unsupported (the component does not loop on them).
StatusKind ClassifyStatus(int status);

class HttpAnswerReader {
public:
    static constexpr std::size_t DefaultMaxHeadBytes = 64 * 1024;

    explicit HttpAnswerReader(std::size_t maxBodyBytes,
                              std::size_t maxHeadBytes = DefaultMaxHeadBytes);

    // Takes the next bytes of the connection, split anywhere. Bytes after Complete or Failed are
    // ignored. Lines end with LF, an optional CR before it removed.
    AnswerState Feed(std::string_view bytes);
    // The connection closed: an answer whose head is cut short keeps what was read (a last
    // line without its LF included); one without a valid status line fails.
    AnswerState Finish();

    AnswerState State() const { return CurrentState; }
    AnswerFault Fault() const { return CurrentFault; }
    bool HeadRead() const;
    int StatusCode() const { return Status; } // 0 until the status line is read
    // The status line and header lines as received, line ends included, the blank line not.
    const std::string& Header() const { return Head; }
    const std::string& Body() const { return Content; }
    std::string TakeBody() { return std::move(Content); }
    // The value of the first header field named `name` (any case), blanks around it removed;
    // empty when there is none.
    std::string HeaderField(std::string_view name) const;

private:
    std::string_view ConsumeHeadBytes(std::string_view bytes);
    void AcceptHeadLine(std::string_view line);
    void AppendBody(std::string_view bytes);
    void Fail(AnswerFault fault);

    std::size_t MaxBodyBytes;
    std::size_t MaxHeadBytes;
    AnswerState CurrentState = AnswerState::StatusLine;
    AnswerFault CurrentFault = AnswerFault::None;
    int Status = 0;
    std::string PendingLine;
    std::string Head;
    std::string Content;
};
