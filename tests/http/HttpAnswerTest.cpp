/*
 * Tests how an HTTP answer is collected and judged. AnswerCollector takes head lines and body
 * chunks, keeps only the final head, reads the status and fields from it, and refuses input once a
 * cap is passed. CutShortMessage compares the body received against Content-Length, and
 * ClassifyStatus sorts codes into the kinds the engine acts on.
 */
#include "HttpAnswer.h"

#include <gtest/gtest.h>

namespace {

// Feeds `head` line by line as libcurl hands it over, then the body in one chunk.
AnswerCollector Collect(std::string_view head, std::string_view body, std::size_t maxBody = 4096) {
    AnswerCollector answer(maxBody);
    while (!head.empty()) {
        // A line runs up to and including its newline, and a tail without one is passed whole. For
        // example, "A\r\nB" gives end 2 and the line "A\r\n", then "B" gives npos, so end is 0 and
        // the line is "B".
        const std::size_t end = std::min(head.find('\n'), head.size() - 1);
        answer.AddHeadLine(head.substr(0, end + 1));
        head.remove_prefix(end + 1);
    }
    answer.AddBody(body);
    return answer;
}

TEST(AnswerCollector, KeepsHeadFieldsAndBodyAsReceived) {
    struct Case {
        const char* Name;
        std::string Head;
        int Status;
        std::string Header;
        std::string Location;
    };
    const Case cases[] = {
        {"CRLF lines", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\n", 200,
         "HTTP/1.0 200 OK\r\nServer: x\r\n", ""},
        {"bare LF lines", "HTTP/1.1 200 OK\nA: b\n\n", 200, "HTTP/1.1 200 OK\nA: b\n", ""},
        {"field name in any case, blanks trimmed",
         "HTTP/1.0 301 Moved\r\nlOcAtIoN: \t/next \r\n\r\n", 301,
         "HTTP/1.0 301 Moved\r\nlOcAtIoN: \t/next \r\n", "/next"},
        {"first of two Location fields",
         "HTTP/1.0 302 Found\r\nLocation: /a\r\nLocation: /b\r\n\r\n", 302,
         "HTTP/1.0 302 Found\r\nLocation: /a\r\nLocation: /b\r\n", "/a"},
        {"status without reason phrase", "HTTP/1.0 404\r\n\r\n", 404, "HTTP/1.0 404\r\n", ""},
        {"status that is no number", "HTTP/1.0 2x0 Odd\r\n\r\n", 0, "HTTP/1.0 2x0 Odd\r\n", ""},
        {"interim answer replaced by the real one",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nA: b\r\n\r\n", 200,
         "HTTP/1.1 200 OK\r\nA: b\r\n", ""},
    };
    // The explicit length keeps the leading NUL, which would otherwise end the literal, so the
    // body is shown to be kept byte for byte.
    const std::string body("\0\r\xff\n", 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AnswerCollector answer = Collect(c.Head, body);
        EXPECT_TRUE(answer.HeadComplete());
        EXPECT_EQ(answer.StatusCode(), c.Status);
        EXPECT_EQ(answer.Header(), c.Header);
        EXPECT_EQ(answer.HeaderField("Location"), c.Location);
        EXPECT_EQ(answer.Fault(), AnswerFault::None);
        EXPECT_EQ(answer.TakeBody(), body);
    }
}

// The cap is inclusive: four bytes fit a cap of 4. The fifth byte is refused without truncating
// what came before, and after the fault even an empty chunk is refused.
TEST(AnswerCollector, CapsTheBodyAtExactlyTheLimit) {
    AnswerCollector answer(4);
    EXPECT_TRUE(answer.AddBody("ab"));
    EXPECT_TRUE(answer.AddBody("cd"));
    EXPECT_EQ(answer.Body(), "abcd");
    EXPECT_FALSE(answer.AddBody("e"));
    EXPECT_EQ(answer.Fault(), AnswerFault::BodyTooLarge);
    EXPECT_EQ(answer.Body(), "abcd");
    EXPECT_FALSE(answer.AddBody(""));
}

// The first two lines are 17 and 15 bytes, exactly 32, which is accepted. The 6-byte third line
// would make 38 and trips the fault, after which the body is refused too.
TEST(AnswerCollector, CapsTheHead) {
    AnswerCollector answer(1024, 32);
    EXPECT_TRUE(answer.AddHeadLine("HTTP/1.0 200 OK\r\n"));
    EXPECT_TRUE(answer.AddHeadLine("A: bbbbbbbbbb\r\n"));
    EXPECT_FALSE(answer.AddHeadLine("C: d\r\n"));
    EXPECT_EQ(answer.Fault(), AnswerFault::HeadTooLarge);
    EXPECT_FALSE(answer.AddBody("x"));
}

// A length past 32 bits (3221225472) must still be read, and the field name and padded value are
// matched loosely. A body at or over the announced length gets no message, and neither does a
// malformed, negative or overflowing length.
TEST(CutShortMessage, TellsAnAnswerThatEndedBeforeItsAnnouncedLength) {
    struct Case {
        const char* Head;
        std::size_t BodyBytes;
        std::optional<std::string> Message;
    };
    const Case cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Length: 3221225472\r\n\r\n", 1536,
         "The connection closed after 1536 of 3221225472 bytes"},
        {"HTTP/1.0 404 No\r\ncontent-length:  10 \r\n\r\n", 0,
         "The connection closed after 0 of 10 bytes"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n", 5, std::nullopt},
        {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n", 9, std::nullopt},
        {"HTTP/1.0 200 OK\r\n\r\n", 0, std::nullopt},
        {"HTTP/1.0 200 OK\r\nContent-Length: 5x\r\n\r\n", 0, std::nullopt},
        {"HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\n", 0, std::nullopt},
        {"HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Head);
        EXPECT_EQ(CutShortMessage(Collect(c.Head, std::string(c.BodyBytes, 'x'))), c.Message);
    }
}

// Status 0 and 1xx count as success. Only 300 to 303, 307 and 308 are followed as redirects, while
// 304, 305 and the rest of 3xx are unsupported, and everything from 400 up fails.
TEST(ClassifyStatus, SortsStatusesAsTheComponentActsOnThem) {
    const std::vector<std::pair<int, StatusKind>> cases = {
        {0, StatusKind::Success},       {100, StatusKind::Success},
        {200, StatusKind::Success},     {299, StatusKind::Success},
        {300, StatusKind::Redirect},    {301, StatusKind::Redirect},
        {302, StatusKind::Redirect},    {303, StatusKind::Redirect},
        {307, StatusKind::Redirect},    {308, StatusKind::Redirect},
        {304, StatusKind::Unsupported}, {305, StatusKind::Unsupported},
        {399, StatusKind::Unsupported}, {400, StatusKind::Failure},
        {404, StatusKind::Failure},     {999, StatusKind::Failure},
    };
    for (const auto& [status, kind] : cases)
        EXPECT_EQ(ClassifyStatus(status), kind) << status;
}

} // namespace
