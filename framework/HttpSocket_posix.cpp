/*
 * Implements HttpSocket on non-blocking POSIX sockets. Each call tries the system call first and,
 * on EAGAIN or EINPROGRESS, waits in WaitUntil for a QSocketNotifier under the shared deadline
 * before trying again. Connect walks the address list through TryConnect, which reopens the
 * descriptor for every address. Send and Receive work on that one Descriptor, and the destructor
 * releases it through Close.
 */
#include "Exception.h"
#include "HttpSocket.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::size_t ReceiveBufferBytes = 64 * 1024;

// The message is the errno number, a colon and the system's text for it.
ESockError SocketError(int error) {
    return ESockError(std::to_string(error) + ": " + std::strerror(error));
}

socklen_t ToSocketAddress(const QHostAddress& address, std::uint16_t port,
                          sockaddr_storage& storage) {
    storage = {};
    // Any address that is not IPv4 is written as IPv6; port and IPv4 address go in network byte
    // order.
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto& ipv4 = reinterpret_cast<sockaddr_in&>(storage);
        ipv4.sin_family = AF_INET;
        ipv4.sin_port = htons(port);
        ipv4.sin_addr.s_addr = htonl(address.toIPv4Address());
        return sizeof ipv4;
    }
    auto& ipv6 = reinterpret_cast<sockaddr_in6&>(storage);
    ipv6.sin6_family = AF_INET6;
    ipv6.sin6_port = htons(port);
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    std::memcpy(&ipv6.sin6_addr, &bytes, sizeof ipv6.sin6_addr);
    return sizeof ipv6;
}

} // namespace

HttpSocket::HttpSocket(const HttpDeadline& deadline) : Deadline(deadline) {}

HttpSocket::~HttpSocket() {
    Close();
}

void HttpSocket::Connect(const QList<QHostAddress>& addresses, std::uint16_t port) {
    // Starts as ECONNREFUSED so that an empty address list also raises "Connection Failed".
    int error = ECONNREFUSED;
    for (const QHostAddress& address : addresses) {
        error = TryConnect(address, port);
        if (error == 0)
            return;
    }
    Close();
    if (error == ECONNREFUSED)
        throw ESockError("Connection Failed");
    throw SocketError(error);
}

void HttpSocket::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes writing to a closed peer an EPIPE error instead of a SIGPIPE; after a
        // partial send the rest stays in bytes for the next turn.
        const ssize_t sent = ::send(Descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent >= 0)
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            WaitUntil(QSocketNotifier::Write);
        else if (errno != EINTR)
            throw SocketError(errno);
    }
}

bool HttpSocket::Receive(std::string& chunk) {
    std::array<char, ReceiveBufferBytes> buffer;
    for (;;) {
        const ssize_t received = ::recv(Descriptor, buffer.data(), buffer.size(), 0);
        // recv gives 0 only on an orderly close, which leaves chunk empty and returns false; a
        // reset arrives as an error and is raised instead.
        if (received >= 0) {
            chunk.assign(buffer.data(), static_cast<std::size_t>(received));
            return received > 0;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            WaitUntil(QSocketNotifier::Read);
        else if (errno != EINTR)
            throw SocketError(errno);
    }
}

int HttpSocket::TryConnect(const QHostAddress& address, std::uint16_t port) {
    Close();
    sockaddr_storage storage;
    const socklen_t length = ToSocketAddress(address, port, storage);
    // Opened non-blocking, so connect returns EINPROGRESS at once rather than blocking outside the
    // deadline.
    Descriptor = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Descriptor < 0)
        return errno;
    if (::connect(Descriptor, reinterpret_cast<const sockaddr*>(&storage), length) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    // Writability means the attempt has ended; SO_ERROR then reads 0 on success or the errno it
    // failed with.
    WaitUntil(QSocketNotifier::Write);
    int error = 0;
    socklen_t errorLength = sizeof error;
    ::getsockopt(Descriptor, SOL_SOCKET, SO_ERROR, &error, &errorLength);
    return error;
}

void HttpSocket::WaitUntil(QSocketNotifier::Type readiness) {
    NestedWait wait(Deadline);
    // The notifier lives only for this one wait and watches a single readiness.
    QSocketNotifier notifier(Descriptor, readiness);
    QObject::connect(&notifier, &QSocketNotifier::activated, wait.Context(),
                     [&wait] { wait.Finish(); });
    wait.Run();
}

void HttpSocket::Close() {
    if (Descriptor >= 0)
        ::close(Descriptor);
    // Reset to -1 so that a second Close, as from the destructor after Connect failed, does
    // nothing.
    Descriptor = -1;
}
