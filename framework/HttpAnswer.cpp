/*
 * Parses an HTTP answer as its bytes arrive. Feed passes head bytes through ConsumeHeadBytes into
 * PendingLine. AcceptHeadLine moves each finished line into Head and advances CurrentState from
 * StatusLine to HeaderLines to Body, after which body bytes go to Content under MaxBodyBytes.
 * Finish settles the state once the connection closes. Fail is the only way into Failed: it keeps
 * Head but empties PendingLine and Content, so a failed answer has no body.
 */
#include "HttpAnswer.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view StatusLinePrefix = "HTTP/";

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Skips one or more digits at the front of `text`; false when there is none.
bool SkipDigits(std::string_view& text) {
    const auto end = std::find_if_not(text.begin(), text.end(), IsDigit);
    const auto count = static_cast<std::size_t>(end - text.begin());
    text.remove_prefix(count);
    return count > 0;
}

bool SkipByte(std::string_view& text, char byte) {
    if (text.empty() || text.front() != byte)
        return false;
    text.remove_prefix(1);
    return true;
}

std::optional<int> ParseStatusLine(std::string_view line) {
    if (!line.starts_with(StatusLinePrefix))
        return std::nullopt;
    line.remove_prefix(StatusLinePrefix.size());
    // The version must be digits, a dot, then digits: "HTTP/1.1 200 OK" leaves " 200 OK" here,
    // while "HTTP/1 200" fails at the missing dot.
    if (!SkipDigits(line) || !SkipByte(line, '.') || !SkipDigits(line))
        return std::nullopt;
    const std::size_t statusStart = line.find_first_not_of(Blanks);
    // A start of 0 means no blank follows the version, as in "HTTP/1.0200"; npos means only blanks
    // follow it.
    if (statusStart == 0 || statusStart == std::string_view::npos)
        return std::nullopt;
    line.remove_prefix(statusStart);
    const std::string_view digits = line.substr(0, 3);
    // Exactly three digits, not starting with 0, then the end or a blank: "200 OK" gives 200,
    // "2000" fails on its fourth digit, and "099" fails on its leading 0.
    const bool wellFormed =
        digits.size() == 3 && std::all_of(digits.begin(), digits.end(), IsDigit) &&
        digits[0] != '0' && (line.size() == 3 || Blanks.find(line[3]) != std::string_view::npos);
    return wellFormed ? std::optional<int>(std::stoi(std::string(digits))) : std::nullopt;
}

// True while the bytes seen so far can still begin a status line, so garbage fails at once
// instead of waiting for a line end that may never come.
bool CanStartStatusLine(std::string_view partial) {
    // Compares only as many bytes as both sides have, so "HT" still passes while "HTTX" fails at
    // its fourth byte.
    const std::size_t compared = std::min(partial.size(), StatusLinePrefix.size());
    return partial.substr(0, compared) == StatusLinePrefix.substr(0, compared);
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Bytes go through unsigned char so that tolower never gets a negative value for bytes above
    // 0x7F.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

} // namespace

StatusKind ClassifyStatus(int status) {
    if (status < 300)
        return StatusKind::Success;
    if (status >= 400)
        return StatusKind::Failure;
    // Between 300 and 399 only the listed codes are redirects; 304 or 305, for example, come out
    // Unsupported.
    switch (status) {
    case 300:
    case 301:
    case 302:
    case 303:
    case 307:
    case 308:
        return StatusKind::Redirect;
    default:
        return StatusKind::Unsupported;
    }
}

HttpAnswerReader::HttpAnswerReader(std::size_t maxBodyBytes, std::size_t maxHeadBytes)
    : MaxBodyBytes(maxBodyBytes), MaxHeadBytes(maxHeadBytes) {}

bool HttpAnswerReader::HeadRead() const {
    return CurrentState == AnswerState::Body || CurrentState == AnswerState::Complete;
}

AnswerState HttpAnswerReader::Feed(std::string_view bytes) {
    // Head bytes are taken a line at a time until the blank line, and the rest of the same chunk
    // then goes to the body: "HTTP/1.0 200 OK\r\n\r\nabc" in one call ends in Body holding "abc".
    while (!bytes.empty() &&
           (CurrentState == AnswerState::StatusLine || CurrentState == AnswerState::HeaderLines))
        bytes = ConsumeHeadBytes(bytes);
    if (CurrentState == AnswerState::Body)
        AppendBody(bytes);
    return CurrentState;
}

AnswerState HttpAnswerReader::Finish() {
    if (CurrentState == AnswerState::StatusLine || CurrentState == AnswerState::HeaderLines) {
        // A last line without its LF is still accepted; with nothing read at all the state stays
        // StatusLine and the answer fails.
        if (!PendingLine.empty())
            AcceptHeadLine(std::exchange(PendingLine, {}));
        if (CurrentState == AnswerState::StatusLine)
            Fail(AnswerFault::BadStatusLine);
    }
    // A head that never reached its blank line still ends Complete, with an empty body.
    if (CurrentState != AnswerState::Failed)
        CurrentState = AnswerState::Complete;
    return CurrentState;
}

std::string HttpAnswerReader::HeaderField(std::string_view name) const {
    std::string_view rest = Head;
    // The first line of Head is the status line, which holds no fields.
    rest.remove_prefix(std::min(rest.size(), rest.find('\n') + 1)); // the status line
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(rest.size(), end + 1));
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && SameIgnoringCase(Trim(line.substr(0, colon)), name))
            return std::string(Trim(line.substr(colon + 1, line.find_last_not_of('\r') - colon)));
    }
    return {};
}

// Takes bytes up to the next line end into the pending line; returns what follows it.
std::string_view HttpAnswerReader::ConsumeHeadBytes(std::string_view bytes) {
    const std::size_t lineEnd = bytes.find('\n');
    const std::size_t taken = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
    // Only this chunk's first bytes, up to the prefix length, are joined to the pending part to
    // test whether a status line can still start here.
    const std::string_view opening = bytes.substr(0, std::min(taken, StatusLinePrefix.size()));
    if (CurrentState == AnswerState::StatusLine &&
        !CanStartStatusLine(PendingLine + std::string(opening))) {
        Fail(AnswerFault::BadStatusLine);
        return {};
    }
    // The cap counts the kept head, the pending part and this piece together, so a line that never
    // ends cannot grow past MaxHeadBytes.
    if (Head.size() + PendingLine.size() + taken > MaxHeadBytes) {
        Fail(AnswerFault::HeadTooLarge);
        return {};
    }
    PendingLine.append(bytes.substr(0, taken));
    if (lineEnd != std::string_view::npos)
        AcceptHeadLine(std::exchange(PendingLine, {}));
    return bytes.substr(taken);
}

void HttpAnswerReader::AcceptHeadLine(std::string_view line) {
    // The parsed text drops the LF and any CR before it, while Head below keeps the line exactly
    // as received.
    std::string_view text = line.substr(0, line.find('\n'));
    if (text.ends_with('\r'))
        text.remove_suffix(1);
    if (CurrentState == AnswerState::StatusLine) {
        const std::optional<int> status = ParseStatusLine(text);
        if (!status)
            return Fail(AnswerFault::BadStatusLine);
        Status = *status;
        CurrentState = AnswerState::HeaderLines;
    } else if (text.empty()) {
        CurrentState = AnswerState::Body;
        Content.clear();
        return;
    }
    Head.append(line);
}

void HttpAnswerReader::AppendBody(std::string_view bytes) {
    // Written as a subtraction: Content never exceeds MaxBodyBytes, so this test cannot overflow
    // as a sum could. A chunk that would pass the cap fails the whole answer rather than being
    // cut.
    if (bytes.size() > MaxBodyBytes - Content.size())
        return Fail(AnswerFault::BodyTooLarge);
    Content.append(bytes);
}

void HttpAnswerReader::Fail(AnswerFault fault) {
    CurrentState = AnswerState::Failed;
    CurrentFault = fault;
    PendingLine.clear();
    Content.clear();
}
