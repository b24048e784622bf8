#!/usr/bin/env python3
"""HTTP server for the tests, on 127.0.0.1 at a free port (printed as the first line).

Routes: /text, /missing (404), /hang (never answers), /bytes/N (N bytes with a length),
/stream/N (N bytes, chunked, no length), /redirect-file (redirect to a file: address),
/files/NAME (a file from the folder given as the first argument).
Stops when its standard input closes, so a test that dies takes the server with it.
"""
import os
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROOT = sys.argv[1] if len(sys.argv) > 1 else None
stop = threading.Event()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path
        if path == "/text":
            self.send_body(200, "hello from the test server".encode())
        elif path == "/missing":
            self.send_body(404, b"not here")
        elif path == "/hang":
            stop.wait(60)  # bounded so a stray server never lingers
        elif path.startswith("/bytes/"):
            self.send_body(200, b"x" * min(int(path[7:]), 64 << 20))
        elif path.startswith("/stream/"):
            n = min(int(path[8:]), 64 << 20)
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            chunk = b"y" * 65536
            try:
                while n > 0:
                    part = chunk[: min(n, len(chunk))]
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
                    n -= len(part)
                self.wfile.write(b"0\r\n\r\n")
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif path == "/redirect-file":
            self.send_response(302)
            self.send_header("Location", "file:///etc/hostname")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path.startswith("/files/") and ROOT:
            name = os.path.basename(path[7:])
            full = os.path.join(ROOT, name)
            if os.path.isfile(full):
                with open(full, "rb") as f:
                    self.send_body(200, f.read(), "application/octet-stream")
            else:
                self.send_body(404, b"no such file")
        else:
            self.send_body(404, b"unknown route")


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    stop.set()
    server.shutdown()


if __name__ == "__main__":
    main()
