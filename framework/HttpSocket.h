#pragma once

// One TCP connection of the HTTP component. Every wait (connect, send, receive) is a NestedWait on
// the exchange's deadline. Raises ESockError with "<errno>: <text>" for socket errors, so a reset
// connection is told apart from an orderly close (QTcpSocket reports both the same way).

#include "HttpWait.h"

#include <QHostAddress>
#include <QList>
#include <QSocketNotifier>
#include <cstdint>
#include <string>
#include <string_view>

class HttpSocket {
public:
    explicit HttpSocket(const HttpDeadline& deadline);
    ~HttpSocket(); // closes the connection
    HttpSocket(const HttpSocket&) = delete;
    HttpSocket& operator=(const HttpSocket&) = delete;

    // Tries the addresses in order. Raises "Connection Failed" when the last one refused, else
    // the socket error of the last attempt.
    void Connect(const QList<QHostAddress>& addresses, std::uint16_t port);
    void Send(std::string_view bytes);
    // Replaces `chunk` by the next bytes received; false once the peer has closed.
    bool Receive(std::string& chunk);

private:
    int TryConnect(const QHostAddress& address, std::uint16_t port); // 0 or an errno value
    void WaitUntil(QSocketNotifier::Type readiness);
    void Close();

    const HttpDeadline& Deadline;
    int Descriptor = -1;
};
