/*
 * Implements status classification and the capped collector. AddHeadLine and AddBody append under
 * their caps and record the first fault, after which every later add fails. StatusCode,
 * HeaderField and AnnouncedLength reread the kept head on each call, and CutShortMessage compares
 * the announced length with the kept body.
 */
#include "HttpAnswer.h"

#include "ByteRules.h"
#include "TextOf.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view LineEnd = "\r\n";

// Accepts only digits that from_chars consumes whole: "12a", an empty string or a number out of
// range for Number gives nothing.
template <typename Number> std::optional<Number> ParseDecimal(std::string_view digits) {
    Number value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// Calls `visit(line)` for each line of `head`, line end removed, until it returns true.
template <typename Visit> void ForEachLine(std::string_view head, Visit visit) {
    while (!head.empty()) {
        const std::size_t end = std::min(head.find('\n'), head.size());
        if (visit(Trim(head.substr(0, end), "\r")))
            return;
        head.remove_prefix(std::min(end + 1, head.size()));
    }
}

} // namespace

StatusKind ClassifyStatus(int status) {
    switch (status) {
    case 300:
    case 301:
    case 302:
    case 303:
    case 307:
    case 308:
        return StatusKind::Redirect;
    default:
        break;
    }
    // Any other status below 300 counts as success, 1xx included; the remaining 3xx (304 to 306,
    // 309 upward) fall through to Unsupported.
    if (status < 300)
        return StatusKind::Success;
    return IsFailureStatus(status) ? StatusKind::Failure : StatusKind::Unsupported;
}

bool IsFailureStatus(int status) {
    return status >= 400;
}

AnswerCollector::AnswerCollector(std::size_t maxBodyBytes, std::size_t maxHeadBytes)
    : MaxBodyBytes(maxBodyBytes), MaxHeadBytes(maxHeadBytes) {}

bool AnswerCollector::AddHeadLine(std::string_view line) {
    if (CurrentFault != AnswerFault::None)
        return false;
    // A line after the blank one starts a new head, so the interim head is dropped and its bytes
    // do not count against the next head's cap.
    if (HeadEnded) {
        HeadEnded = false;
        Head.clear();
    }
    if (Trim(line, LineEnd).empty()) {
        HeadEnded = true;
        return true;
    }
    // An equal total is still kept: with the 64 KiB default, 65,530 kept bytes plus a 10-byte line
    // fail.
    if (Head.size() + line.size() > MaxHeadBytes) {
        CurrentFault = AnswerFault::HeadTooLarge;
        return false;
    }
    Head += line;
    return true;
}

bool AnswerCollector::AddBody(std::string_view bytes) {
    if (CurrentFault != AnswerFault::None)
        return false;
    if (Content.size() + bytes.size() > MaxBodyBytes) {
        CurrentFault = AnswerFault::BodyTooLarge;
        return false;
    }
    Content += bytes;
    return true;
}

int AnswerCollector::StatusCode() const {
    // The first line keeps its \r, which the trim below removes: "HTTP/1.1 404 Not Found\r" gives
    // "404 Not Found", then "404", so 404.
    std::string_view statusLine = std::string_view(Head).substr(0, Head.find('\n'));
    const std::size_t blank = statusLine.find_first_of(Blanks);
    if (blank == std::string_view::npos)
        return 0;
    statusLine = Trim(statusLine.substr(blank), " \t\r");
    return ParseDecimal<int>(statusLine.substr(0, statusLine.find_first_of(Blanks))).value_or(0);
}

std::string AnswerCollector::HeaderField(std::string_view name) const {
    return HeaderFieldIn(Head, name);
}

std::string HeaderFieldIn(std::string_view head, std::string_view name) {
    std::string value;
    // The status line is never matched as a field, the first matching line ends the walk, and the
    // value starts after the first colon, so "X: a:b" gives "a:b".
    bool statusLine = true;
    ForEachLine(head, [&](std::string_view line) {
        const std::size_t colon = line.find(':');
        const bool found = !statusLine && colon != std::string_view::npos &&
                           EqualIgnoringAsciiCase(line.substr(0, colon), name);
        statusLine = false;
        if (found)
            value = Trim(line.substr(colon + 1), Blanks);
        return found;
    });
    return value;
}

std::optional<std::uint64_t> AnswerCollector::AnnouncedLength() const {
    return ParseDecimal<std::uint64_t>(HeaderField("Content-Length"));
}

std::optional<std::string> CutShortMessage(const AnswerCollector& answer) {
    // An announced 3000 with 1536 received gives the message with 1536 and 3000; without a valid
    // Content-Length there is none.
    const std::optional<std::uint64_t> announced = answer.AnnouncedLength();
    const std::uint64_t received = answer.Body().size();
    if (!announced || received >= *announced)
        return std::nullopt;
    return FillIn(TextOf("Failure", "The connection closed after %1 of %2 bytes"),
                  {std::to_string(received), std::to_string(*announced)});
}
