#!/usr/bin/env python3
"""A page server on 127.0.0.1 for the soak test: every request gets the next behaviour of a fixed
rotation (good pages, error answers, garbage, resets, stalls, a large page), so a program that
refreshes every second meets all of them many times. Logs one line per request: time and kind."""
import argparse
import socket
import socketserver
import struct
import time

ROTATION = ["good_a", "not_found", "good_b", "garbage", "reset", "good_a", "stall", "large",
            "good_b", "server_error", "no_block"]


def answer(status, body):
    return b"HTTP/1.0 " + status + b"\r\nContent-Type: text/html\r\n\r\n" + body


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page-a", required=True)
    parser.add_argument("--page-b", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--stall", type=float, default=3.0)
    options = parser.parse_args()
    pages = {name: open(path, "rb").read()
             for name, path in (("good_a", options.page_a), ("good_b", options.page_b))}
    counter = {"n": 0}

    class Handler(socketserver.StreamRequestHandler):
        def handle(self):
            while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                pass
            kind = ROTATION[counter["n"] % len(ROTATION)]
            counter["n"] += 1
            with open(options.log, "a") as log:
                log.write("%.3f %s\n" % (time.time(), kind))
            if kind in pages:
                self.wfile.write(answer(b"200 OK", pages[kind]))
            elif kind == "not_found":
                self.wfile.write(answer(b"404 Not Found", b"<html>gone</html>"))
            elif kind == "server_error":
                self.wfile.write(answer(b"500 Oops", b"<html>oops</html>"))
            elif kind == "garbage":
                self.wfile.write(b"\x00\xff garbage \r\n\r\n" * 10)
            elif kind == "reset":
                self.wfile.write(b"HTTP/1.0 200 OK\r\n\r\n<!---midashi--><a href=\"http")
                self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                           struct.pack("ii", 1, 0))
            elif kind == "stall":
                time.sleep(options.stall)
            elif kind == "large":
                self.wfile.write(answer(b"200 OK", pages["good_a"] * 20))
            elif kind == "no_block":
                self.wfile.write(answer(b"200 OK", b"<html>no headlines today</html>"))

    socketserver.ThreadingTCPServer.allow_reuse_address = True
    with socketserver.ThreadingTCPServer(("127.0.0.1", 80), Handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
