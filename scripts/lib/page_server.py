#!/usr/bin/env python3
"""Serves one page on 127.0.0.1 over HTTP/1.0 for the demo and the real-window tests.

The page is read from a file at every request, so a test can change what the next refresh sees.
Options: --delay seconds to wait before answering (a slow first refresh); --delay-file a file that,
while it exists, holds a number of seconds that every request waits before the page is read (a
test makes later refreshes slow by writing it); --log file to append one line per request path on
arrival; --answered file to append one line per request path once its answer has been written;
--short-file a file that, while it exists, holds a number of bytes: the answer then announces the
whole page's Content-Length but sends only that many bytes of it before it closes;
--cache-control a Cache-Control value that every answer carries; --status-file a file that, while
it exists, holds the status every answer carries, with an empty body; --login user:password, which
every request must carry as Basic authentication or be answered 401.
"""
import base64
import argparse
import http.server
import time


def delay_from_file(path):
    try:
        with open(path) as delay:
            return float(delay.read().strip() or 0)
    except FileNotFoundError:
        return 0.0


def number_from_file(path):
    """The number a test wrote into path, or None while there is no such file."""
    try:
        with open(path) as number:
            return int(number.read().strip())
    # No such option, no such file, or a file caught before its number was written.
    except (TypeError, FileNotFoundError, ValueError):
        return None


def append_line(path, line):
    if path:
        with open(path, "a") as log:
            log.write(line + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=80)
    parser.add_argument("--page", required=True)
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--delay-file")
    parser.add_argument("--log")
    parser.add_argument("--answered")
    parser.add_argument("--short-file")
    parser.add_argument("--cache-control")
    parser.add_argument("--status-file")
    parser.add_argument("--login")
    options = parser.parse_args()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def do_GET(self):
            append_line(options.log, self.path)
            time.sleep(options.delay)
            if options.delay_file:
                time.sleep(delay_from_file(options.delay_file))
            if options.login and not self.logged_in():
                return self.answer_empty(401)
            status = number_from_file(options.status_file)
            if status is not None:
                return self.answer_empty(status)
            with open(options.page, "rb") as page:
                body = page.read()
            sent = number_from_file(options.short_file)
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=EUC-JP")
            if options.cache_control:
                self.send_header("Cache-Control", options.cache_control)
            if sent is not None:
                self.send_header("Content-Length", str(len(body)))
                body = body[:sent]
            self.end_headers()
            self.wfile.write(body)
            self.wfile.flush()
            append_line(options.answered, self.path)

        def logged_in(self):
            expected = "Basic " + base64.b64encode(options.login.encode()).decode()
            return self.headers.get("Authorization") == expected

        def answer_empty(self, status):
            self.send_response(status)
            self.send_header("Content-Length", "0")
            self.end_headers()
            append_line(options.answered, self.path)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), Handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
