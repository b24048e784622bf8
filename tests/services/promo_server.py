#!/usr/bin/env python3
"""HTTP server for the cross-promotion tests, on 127.0.0.1 at a free port (printed first).

GET /files/PATH   a file under the folder given as the first argument
GET /slow/...     answers only after 30 s
GET /big/...      a 10 MB body
GET /ping/NAME    "ok NAME"
GET /requests     every path asked for so far, one a line (itself left out)
Stops when its standard input closes.
"""
import os
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROOT = os.path.realpath(sys.argv[1])
stop = threading.Event()
seen = []
lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path
        if path == "/requests":
            with lock:
                self.send_body(200, "".join(p + "\n" for p in seen).encode())
            return
        with lock:
            seen.append(path)
        if path.startswith("/files/"):
            full = os.path.realpath(os.path.join(ROOT, path[len("/files/"):]))
            if full.startswith(ROOT + os.sep) and os.path.isfile(full):
                with open(full, "rb") as f:
                    self.send_body(200, f.read())
            else:
                self.send_body(404, b"not here")
        elif path.startswith("/slow/"):
            stop.wait(30)
            self.send_body(200, b"{}")
        elif path.startswith("/big/"):
            self.send_body(200, b"{\"waterFalls\": {\"quintaro\": [" + b" " * (10 << 20) + b"]}}")
        elif path.startswith("/ping/"):
            self.send_body(200, ("ok " + path[6:]).encode())
        else:
            self.send_body(404, b"not here")


class Server(ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass  # a client that gave up (a time-out, a cancelled ping) is part of the tests


server = Server(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
stop.set()
server.shutdown()
