#!/usr/bin/env python3
"""An HTTP proxy on 127.0.0.1 for tests: forwards absolute-form requests and tunnels CONNECT,
one connection at a time, and appends each request line it sees to LOG_FILE. Prints the port it
listens on once it is ready.
Usage: proxy_server.py LOG_FILE"""
import select
import socket
import sys

log_file = sys.argv[1]


def read_head(sock):
    head = b""
    while b"\r\n\r\n" not in head:
        chunk = sock.recv(4096)
        if not chunk:
            break
        head += chunk
    return head


def relay(a, b):
    sockets = [a, b]
    while True:
        readable, _, _ = select.select(sockets, [], [], 30)
        if not readable:
            return
        for s in readable:
            data = s.recv(65536)
            if not data:
                return
            (b if s is a else a).sendall(data)


def split_host_port(authority, default_port):
    host, _, port = authority.partition(":")
    return host, int(port or default_port)


def serve(client):
    head = read_head(client)
    request_line = head.split(b"\r\n", 1)[0].decode("latin-1")
    with open(log_file, "a") as log:
        log.write(request_line + "\n")
    method, target, version = request_line.split(" ")
    if method == "CONNECT":
        upstream = socket.create_connection(split_host_port(target, 443))
        client.sendall(b"HTTP/1.0 200 Connection established\r\n\r\n")
    else:
        rest = target.split("://", 1)[1]
        authority, _, path = rest.partition("/")
        upstream = socket.create_connection(split_host_port(authority, 80))
        lines = head.split(b"\r\n")
        lines[0] = f"{method} /{path} {version}".encode("latin-1")
        upstream.sendall(b"\r\n".join(lines))
    with upstream:
        relay(client, upstream)


listener = socket.create_server(("127.0.0.1", 0))
print(listener.getsockname()[1], flush=True)
while True:
    client, _ = listener.accept()
    with client:
        try:
            serve(client)
        except OSError:
            pass
