#!/usr/bin/env python3
"""A loopback HTTPS server for the web-client tests.

Usage: https_stub.py CERT KEY ROUTES LOG
ROUTES is a JSON file: {"/path": {"status": 200, "body": "...", "type": "application/json",
"delay": 0.0, "file": "/path/to/file"}}. Every request is appended to LOG as one JSON line
(method, path, headers, body). The chosen port is printed on the first line of stdout.
"""
import http.server
import json
import ssl
import sys
import threading
import time


def main():
    cert, key, routes_file, log_file = sys.argv[1:5]
    with open(routes_file, encoding="utf-8") as f:
        routes = json.load(f)
    lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def record(self, body):
            with lock, open(log_file, "a", encoding="utf-8") as log:
                log.write(json.dumps({"method": self.command, "path": self.path,
                                      "headers": dict(self.headers.items()),
                                      "body": body}) + "\n")

        def answer(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length).decode("utf-8", "replace") if length else ""
            self.record(body)
            route = routes.get(self.path)
            if route is None:
                data = b"not here"
                self.send_response(404, "Not Found")
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)
                return
            time.sleep(route.get("delay", 0))
            if "file" in route:
                with open(route["file"], "rb") as f:
                    data = f.read()
            else:
                data = route.get("body", "").encode("utf-8")
            self.send_response(route.get("status", 200))
            self.send_header("Content-Type", route.get("type", "application/json"))
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        do_GET = answer
        do_POST = answer

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
