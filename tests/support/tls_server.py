#!/usr/bin/env python3
"""An https server on 127.0.0.1 for tests: answers every request with an HTTP/1.0 200 page, the
bytes of BODY_FILE, and closes. Prints "ready" once it listens.
Usage: tls_server.py CERT KEY BODY_FILE [PORT]"""
import socket
import ssl
import sys

cert, key, body_file = sys.argv[1:4]
port = int(sys.argv[4]) if len(sys.argv) > 4 else 443
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
with open(body_file, "rb") as f:
    answer = b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + f.read()

listener = socket.create_server(("127.0.0.1", port))
print("ready", flush=True)
while True:
    connection, _ = listener.accept()
    try:
        with context.wrap_socket(connection, server_side=True) as tls:
            request = b""
            while b"\r\n\r\n" not in request:
                chunk = tls.recv(4096)
                if not chunk:
                    break
                request += chunk
            tls.sendall(answer)
            tls.unwrap()
    except OSError:  # a client that refused the certificate, or went away
        connection.close()
