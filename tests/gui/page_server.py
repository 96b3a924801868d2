#!/usr/bin/env python3
"""Serves one page on 127.0.0.1 over HTTP/1.0 for the real-window tests.

The page is read from a file at every request, so a test can change what the next refresh sees.
Options: --delay seconds to wait before answering (a slow first refresh), --log file to append one
line per request path.
"""
import argparse
import http.server
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=80)
    parser.add_argument("--page", required=True)
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--log")
    options = parser.parse_args()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def do_GET(self):
            if options.log:
                with open(options.log, "a") as log:
                    log.write(self.path + "\n")
            time.sleep(options.delay)
            with open(options.page, "rb") as page:
                body = page.read()
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=EUC-JP")
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), Handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
