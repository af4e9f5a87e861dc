#!/usr/bin/env python3
"""Runs a command while a small HTTP server on 127.0.0.1 answers the update check's tests.

    serve_while.py [--offer FOLDER] COMMAND [ARGUMENTS...]

The command finds the server's address in VM_TEST_SERVER ("http://127.0.0.1:PORT"), the same
server over HTTPS with a certificate made here, which no system trusts, in VM_TEST_TLS_SERVER,
and in VM_TEST_CLOSED_PORT a loopback port that nothing listens on. The server's routes:

  /update.ini             the information file, offering 9.999 of 1 KB
  /download/<n>.exe       n bytes (at most 16 MiB) with their length
  /unannounced/<n>[/...]  n bytes without a length, ended by closing the connection
  /trickle/<n>            announces n bytes, sends 16 of them every 0.2 s
  /redirect/<address>     302 to the address
  /offer/<name>/update.ini, /offer/<name>/download/vaultmereVV.exe
                          an update server that offers FOLDER/<name> as version 9.999
  /log                    the paths asked for so far (not /log itself), one a line
  anything else           404

Ends with the command's exit status."""

import http.server
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

MAX_BODY = 16 << 20
offered = None  # the folder of --offer
requests = []
requests_lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, announce=True, status=200):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        if announce:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        parts = url.path.strip("/").split("/")
        if url.path == "/log":
            with requests_lock:
                self.send_body("".join(p + "\n" for p in requests).encode())
            return
        with requests_lock:
            requests.append(url.path)
        # The size may be followed by further path components, which are ignored.
        size = int(parts[1].split(".")[0]) if len(parts) >= 2 and parts[1][:1].isdigit() else -1
        if url.path == "/update.ini":
            self.send_body(b"[data full]\nVersion=9.999\nSize=1 KB\n")
        elif parts[0] == "download" and 0 <= size <= MAX_BODY:
            self.send_body(bytes(i % 251 for i in range(size)))
        elif parts[0] == "unannounced" and 0 <= size <= MAX_BODY:
            self.send_body(b"u" * size, announce=False)
        elif parts[0] == "trickle" and size >= 0:
            self.trickle(size)
        elif parts[0] == "offer" and offered and len(parts) >= 3:
            self.offer(parts[1], "/".join(parts[2:]))
        elif parts[0] == "redirect":
            target = url.path[len("/redirect/"):]
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.send_body(b"not here", status=404)

    def offer(self, name, rest):
        path = os.path.join(offered, os.path.basename(name))
        if not os.path.isfile(path):
            self.send_body(b"not here", status=404)
        elif rest == "update.ini":
            kilobytes = (os.path.getsize(path) + 1023) // 1024
            self.send_body(f"[data full]\nVersion=9.999\nSize={kilobytes} KB\n".encode())
        elif rest == "download/vaultmereVV.exe":
            with open(path, "rb") as f:
                self.send_body(f.read())
        else:
            self.send_body(b"not here", status=404)

    def trickle(self, size):
        self.send_response(200)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        sent = 0
        try:
            while sent < size:
                piece = min(16, size - sent)
                self.wfile.write(b"t" * piece)
                self.wfile.flush()
                sent += piece
                time.sleep(0.2)
        except OSError:
            pass  # the client gave up, as it should


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def serve(address, tls_folder=None):
    server = http.server.ThreadingHTTPServer(address, Handler)
    server.daemon_threads = True
    # Clients that end a connection early are part of the tests.
    server.handle_error = lambda request, address: None
    if tls_folder:
        key, cert = os.path.join(tls_folder, "key.pem"), os.path.join(tls_folder, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-keyout", key, "-out", cert, "-subj", "/CN=127.0.0.1",
                        "-addext", "subjectAltName=IP:127.0.0.1"],
                       check=True, capture_output=True)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    global offered
    command = sys.argv[1:]
    if command[:1] == ["--offer"] and len(command) >= 2:
        offered = command[1]
        command = command[2:]
    if not command:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as tls_folder:
        plain = serve(("127.0.0.1", 0))
        tls = serve(("127.0.0.1", 0), tls_folder)
        env = dict(os.environ, VM_TEST_SERVER=f"http://127.0.0.1:{plain.server_address[1]}",
                   VM_TEST_TLS_SERVER=f"https://127.0.0.1:{tls.server_address[1]}",
                   VM_TEST_CLOSED_PORT=str(closed_port()))
        status = subprocess.call(command, env=env)
        plain.shutdown()
        tls.shutdown()
    sys.exit(status)


if __name__ == "__main__":
    main()
