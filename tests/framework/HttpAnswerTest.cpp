/*
 * Checks HttpAnswerReader, which takes an HTTP answer in pieces through Feed and is closed by
 * Finish. It reports the state, status code, raw head, body and the first matching header field.
 * Recorded answers are fed whole, split at every point and byte by byte, so the result must not
 * depend on how the bytes arrive. Other tests show that a bad status line fails early, that body
 * and head have size limits, and that a failed reader stays failed. ClassifyStatus groups codes
 * into success, redirect, unsupported and failure.
 */
#include "HttpAnswer.h"

#include <gtest/gtest.h>

namespace {

// Header keeps the head's own line ends but not the blank line. Location is empty when the field
// is missing.
struct RecordedAnswer {
    const char* Name;
    std::string Bytes;
    int Status;
    std::string Header;
    std::string Body;
    std::string Location;
};

// An answer is complete only when the connection closes: Content-Length is not enforced, and a
// head with no blank line still completes with an empty body.
const std::vector<RecordedAnswer> RecordedAnswers = {
    {"page with CRLF lines", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\n<html>\r\n\r\n</html>", 200,
     "HTTP/1.0 200 OK\r\nServer: x\r\n", "<html>\r\n\r\n</html>", ""},
    {"bare LF lines", "HTTP/1.1 200 OK\nA: b\n\nbody", 200, "HTTP/1.1 200 OK\nA: b\n", "body", ""},
    {"Content-Length shorter than the body", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nabcdef",
     200, "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n", "abcdef", ""},
    {"redirect, field name in any case, blanks trimmed",
     "HTTP/1.0 301 Moved\r\nlOcAtIoN: \t/next \r\n\r\n", 301,
     "HTTP/1.0 301 Moved\r\nlOcAtIoN: \t/next \r\n", "", "/next"},
    {"first of two Location fields", "HTTP/1.0 302 Found\r\nLocation: /a\r\nLocation: /b\r\n\r\n",
     302, "HTTP/1.0 302 Found\r\nLocation: /a\r\nLocation: /b\r\n", "", "/a"},
    {"status without reason phrase", "HTTP/1.0 404\r\n\r\nmissing", 404, "HTTP/1.0 404\r\n",
     "missing", ""},
    {"closed before the blank line", "HTTP/1.0 200 OK\r\nA: b", 200, "HTTP/1.0 200 OK\r\nA: b", "",
     ""},
    {"closed inside the status line", "HTTP/1.0 500 Oops", 500, "HTTP/1.0 500 Oops", "", ""},
    {"binary body with NUL and CR", std::string("HTTP/1.0 200 OK\r\n\r\n\0\r\xff\n", 23), 200,
     "HTTP/1.0 200 OK\r\n", std::string("\0\r\xff\n", 4), ""},
};

void ExpectRead(const HttpAnswerReader& reader, const RecordedAnswer& answer) {
    EXPECT_EQ(reader.State(), AnswerState::Complete);
    EXPECT_EQ(reader.StatusCode(), answer.Status);
    EXPECT_EQ(reader.Header(), answer.Header);
    EXPECT_EQ(reader.Body(), answer.Body);
    EXPECT_EQ(reader.HeaderField("Location"), answer.Location);
}

// Split 0 and split equal to the size both feed an empty piece, which must change nothing.
TEST(HttpAnswerReader, ReadsRecordedAnswersSplitAtEveryPoint) {
    for (const RecordedAnswer& answer : RecordedAnswers) {
        for (std::size_t split = 0; split <= answer.Bytes.size(); ++split) {
            SCOPED_TRACE(std::string(answer.Name) + ", split at " + std::to_string(split));
            HttpAnswerReader reader(1024);
            reader.Feed(std::string_view(answer.Bytes).substr(0, split));
            reader.Feed(std::string_view(answer.Bytes).substr(split));
            reader.Finish();
            ExpectRead(reader, answer);
        }
    }
}

TEST(HttpAnswerReader, ReadsRecordedAnswersByteByByte) {
    for (const RecordedAnswer& answer : RecordedAnswers) {
        SCOPED_TRACE(answer.Name);
        HttpAnswerReader reader(1024);
        for (const char byte : answer.Bytes)
            reader.Feed(std::string_view(&byte, 1));
        reader.Finish();
        ExpectRead(reader, answer);
    }
}

// Only Finish completes an answer, so no prefix of a good answer may be Complete or Failed.
TEST(HttpAnswerReader, EveryPrefixOfAGoodAnswerIsStillInProgress) {
    const std::string answer = RecordedAnswers[0].Bytes;
    for (std::size_t length = 0; length <= answer.size(); ++length) {
        HttpAnswerReader reader(1024);
        const AnswerState state = reader.Feed(std::string_view(answer).substr(0, length));
        EXPECT_NE(state, AnswerState::Failed) << "prefix of " << length << " bytes";
        EXPECT_NE(state, AnswerState::Complete) << "only the close completes an answer";
    }
}

// Each garbage line must fail at Finish with BadStatusLine. These include an empty answer, a
// status with other than three digits, a status below 100, a lowercase or malformed version, and a
// missing blank between fields.
TEST(HttpAnswerReader, RejectsGarbageStatusLines) {
    const std::vector<std::string> garbage = {
        "",
        "\r\n",
        "<html>hello</html>",
        "HTTP/1.0\r\n\r\n",
        "HTTP/1.0 20\r\n\r\n",
        "HTTP/1.0 2000\r\n\r\n",
        "HTTP/1.0 abc OK\r\n",
        "HTTP/1.0 099 Low\r\n",
        "HTTP/x.0 200 OK\r\n",
        "HTTP/1. 200 OK\r\n",
        "HTTP/1.0200 OK\r\n",
        "http/1.0 200 OK\r\n",
        " HTTP/1.0 200 OK\r\n",
        "\r\nHTTP/1.0 200 OK\r\n\r\n",
        "HTTP/1.0 2x0 OK\r\n",
        "HTTP/1.0 200OK\r\n",
    };
    for (const std::string& bytes : garbage) {
        HttpAnswerReader reader(1024);
        reader.Feed(bytes);
        EXPECT_EQ(reader.Finish(), AnswerState::Failed) << bytes;
        EXPECT_EQ(reader.Fault(), AnswerFault::BadStatusLine) << bytes;
    }
}

// The reader already fails while the line is still open, as soon as the bytes can no longer start
// a valid status line.
TEST(HttpAnswerReader, GarbageFailsBeforeAnyLineEndArrives) {
    HttpAnswerReader reader(1024);
    EXPECT_EQ(reader.Feed("SSH-2.0-OpenSSH"), AnswerState::Failed);
}

// The first constructor argument is the body limit. A body of exactly 4 bytes passes, the fifth
// byte fails the answer, and the body is then emptied.
TEST(HttpAnswerReader, CapsTheBodyAtExactlyTheLimit) {
    HttpAnswerReader atLimit(4);
    atLimit.Feed("HTTP/1.0 200 OK\r\n\r\nab");
    atLimit.Feed("cd");
    EXPECT_EQ(atLimit.Finish(), AnswerState::Complete);
    EXPECT_EQ(atLimit.Body(), "abcd");

    HttpAnswerReader overLimit(4);
    overLimit.Feed("HTTP/1.0 200 OK\r\n\r\nabcd");
    EXPECT_EQ(overLimit.Feed("e"), AnswerState::Failed);
    EXPECT_EQ(overLimit.Fault(), AnswerFault::BodyTooLarge);
    EXPECT_EQ(overLimit.Body(), "");
}

// The second argument limits the head. In the first reader, 20 head bytes plus 20 more reach 40,
// over 32 with no line end yet. In the second, 17 + 10 × 6 = 77 bytes fail too.
TEST(HttpAnswerReader, CapsTheHeadEvenWithoutLineEnds) {
    HttpAnswerReader endlessLine(1024, 32);
    endlessLine.Feed("HTTP/1.0 200 OK\r\nX: ");
    EXPECT_EQ(endlessLine.Feed(std::string(20, 'a')), AnswerState::Failed);
    EXPECT_EQ(endlessLine.Fault(), AnswerFault::HeadTooLarge);

    HttpAnswerReader manyLines(1024, 32);
    manyLines.Feed("HTTP/1.0 200 OK\r\n");
    for (int i = 0; i < 10; ++i)
        manyLines.Feed("A: b\r\n");
    EXPECT_EQ(manyLines.Fault(), AnswerFault::HeadTooLarge);
}

// Once failed, the reader ignores a valid answer that follows, and Finish stays Failed.
TEST(HttpAnswerReader, IgnoresBytesAfterItFailed) {
    HttpAnswerReader reader(1024);
    reader.Feed("nonsense\r\n");
    EXPECT_EQ(reader.Feed("HTTP/1.0 200 OK\r\n\r\nbody"), AnswerState::Failed);
    EXPECT_EQ(reader.Finish(), AnswerState::Failed);
    EXPECT_EQ(reader.Body(), "");
}

// 1xx and 2xx count as success. 300 to 303, 307 and 308 are redirects. 304, 305 and other 3xx
// codes are unsupported. Anything from 400 up, even 999, is failure.
TEST(ClassifyStatus, SortsStatusesAsTheComponentActsOnThem) {
    const std::vector<std::pair<int, StatusKind>> cases = {
        {100, StatusKind::Success},     {200, StatusKind::Success},
        {299, StatusKind::Success},     {300, StatusKind::Redirect},
        {301, StatusKind::Redirect},    {302, StatusKind::Redirect},
        {303, StatusKind::Redirect},    {307, StatusKind::Redirect},
        {308, StatusKind::Redirect},    {304, StatusKind::Unsupported},
        {305, StatusKind::Unsupported}, {399, StatusKind::Unsupported},
        {400, StatusKind::Failure},     {404, StatusKind::Failure},
        {999, StatusKind::Failure},
    };
    for (const auto& [status, kind] : cases)
        EXPECT_EQ(ClassifyStatus(status), kind) << status;
}

} // namespace
