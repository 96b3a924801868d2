/*
 * Turns a libcurl failure code, the OS errno libcurl recorded and its error buffer into the
 * message a user reads. Socket-level failures that carry an errno give "<errno>: <text>".
 * Protocol, TLS and other failures give a translated sentence, followed by libcurl's reason after
 * a colon.
 */
#include "TransferFailure.h"

#include "TextOf.h"

#include <cerrno>
#include <cstring>

namespace {

std::string SocketError(long osErrno) {
    return std::to_string(osErrno) + ": " + std::strerror(static_cast<int>(osErrno));
}

// A non-empty error buffer takes the place of libcurl's generic text for the code; when the buffer
// is empty, curl_easy_strerror's description of the code follows the colon.
std::string WithReason(const std::string& what, CURLcode code, std::string_view detail) {
    const std::string_view reason = detail.empty() ? curl_easy_strerror(code) : detail;
    return what + ": " + std::string(reason);
}

} // namespace

std::string TransferFailureMessage(CURLcode code, long osErrno, std::string_view detail) {
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        // A refused connection, or one for which libcurl recorded no errno, reads "Connection
        // Failed". Any other errno n reads as n, a colon and strerror's text.
        return osErrno == 0 || osErrno == ECONNREFUSED ? "Connection Failed" : SocketError(osErrno);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        // With no errno to show, a send or receive failure falls back to the translated sentence
        // plus libcurl's reason.
        return osErrno != 0 ? SocketError(osErrno)
                            : WithReason(TextOf("Failure", "Connection failed"), code, detail);
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL: // an answer without a status line, taken for HTTP/0.9
        // All three codes mean the answer could not be taken for HTTP, so they share one message
        // with no libcurl reason.
        return TextOf("Failure", "The server's answer is not HTTP (no valid status line)");
    case CURLE_PEER_FAILED_VERIFICATION:
        return WithReason(TextOf("Failure", "The server's certificate is not trusted"), code,
                          detail);
    case CURLE_SSL_CONNECT_ERROR:
        return WithReason(TextOf("Failure", "The secure connection to the server failed"), code,
                          detail);
    case CURLE_SSL_CACERT_BADFILE:
        return WithReason(TextOf("Failure", "The system's trusted certificates cannot be read"),
                          code, detail);
    case CURLE_COULDNT_RESOLVE_PROXY:
        return WithReason(TextOf("Failure", "The proxy cannot be found"), code, detail);
    default:
        return WithReason(TextOf("Failure", "The page could not be fetched"), code, detail);
    }
}
