#!/usr/bin/env python3
"""A native HTTPS peer for the Windows tests.

Wine's Schannel cannot take the server side of a handshake, so the TLS tests
talk to this script instead. ctest runs it as a fixture:

    tls_peer.py start FOLDER [SECONDS]   make certificates, start the peer
    tls_peer.py stop FOLDER              stop it

The peer listens on 127.0.0.1 only, on ports the system picks, and stops by
itself after SECONDS (default 900). It writes "peer.txt" into FOLDER once it
listens and removes it when it ends, so a test that finds no such file knows
that there is no peer. Keys and certificates are made fresh in FOLDER on each
start and are never kept in the source tree.

Servers (all answer every request with 200 and a short text naming the
method, the request target and the body's length; an absolute-form target is
answered the same way, so each server also stands in for an HTTPS proxy):
    good       certificate for "localhost" signed by the test CA (ca.pem)
    untrusted  certificate for "localhost" signed by another root
               (other-ca.pem)
    wronghost  certificate for "example.invalid" signed by the test CA
"""

import http.server
import os
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import threading
import time

INFO = "peer.txt"
PID = "peer.pid"
LOG = "peer.log"


def openssl(folder, *args):
    subprocess.run(["openssl", *args], cwd=folder, check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


def make_ca(folder, name, subject):
    openssl(folder, "req", "-x509", "-newkey", "rsa:2048", "-nodes",
            "-keyout", name + ".key", "-out", name + ".pem", "-days", "2",
            "-subj", subject,
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")


def make_leaf(folder, name, ca, dns_name):
    ext = name + ".ext"
    with open(os.path.join(folder, ext), "w") as f:
        f.write("basicConstraints=CA:FALSE\n"
                "keyUsage=critical,digitalSignature,keyEncipherment\n"
                "extendedKeyUsage=serverAuth\n"
                "subjectAltName=DNS:%s\n" % dns_name)
    openssl(folder, "req", "-newkey", "rsa:2048", "-nodes",
            "-keyout", name + ".key", "-out", name + ".csr",
            "-subj", "/CN=" + dns_name)
    openssl(folder, "x509", "-req", "-in", name + ".csr",
            "-CA", ca + ".pem", "-CAkey", ca + ".key", "-CAcreateserial",
            "-out", name + ".pem", "-days", "2", "-extfile", ext)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 10

    def answer(self, send_body):
        length = int(self.headers.get("Content-Length") or 0)
        received = self.rfile.read(length) if length else b""
        body = ("tls ok %s %s %d" % (self.command, self.path,
                                     len(received))).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def do_GET(self):
        self.answer(True)

    def do_POST(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def log_message(self, *args):
        pass


class TlsServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, context):
        self.context = context
        super().__init__(("127.0.0.1", 0), Handler)

    def finish_request(self, request, client_address):
        # The handshake runs on the connection's own thread, so a client
        # that refuses our certificate or never speaks blocks nobody else.
        request.settimeout(10)
        try:
            request = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass


def serve(folder, lifetime):
    make_ca(folder, "ca", "/CN=Verbalynx Test CA")
    make_ca(folder, "other-ca", "/CN=Verbalynx Untrusted Test CA")
    make_leaf(folder, "good", "ca", "localhost")
    make_leaf(folder, "untrusted", "other-ca", "localhost")
    make_leaf(folder, "wronghost", "ca", "example.invalid")

    servers = {}
    for name in ("good", "untrusted", "wronghost"):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(os.path.join(folder, name + ".pem"),
                                os.path.join(folder, name + ".key"))
        server = TlsServer(context)
        servers[name] = server
        threading.Thread(target=server.serve_forever, daemon=True).start()

    done = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: done.set())
    info = os.path.join(folder, INFO)
    try:
        with open(info + ".tmp", "w") as f:
            f.write("ca=ca.pem\nother-ca=other-ca.pem\n")
            for name, server in servers.items():
                f.write("%s=%d\n" % (name, server.server_address[1]))
        os.replace(info + ".tmp", info)
        done.wait(lifetime)
    finally:
        try:
            os.remove(info)
        except OSError:
            pass
        for server in servers.values():
            server.shutdown()
            server.server_close()


def stop(folder):
    try:
        with open(os.path.join(folder, PID)) as f:
            pid = int(f.read().strip())
    except (OSError, ValueError):
        return 0
    # A pid file left by an earlier run may name a process that is no
    # longer ours.
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            ours = os.path.basename(__file__).encode() in f.read()
    except OSError:
        ours = False
    if ours:
        try:
            os.kill(pid, signal.SIGTERM)
        except OSError:
            pass
    for _ in range(50):
        if not os.path.exists(os.path.join(folder, INFO)):
            break
        time.sleep(0.1)
    try:
        os.remove(os.path.join(folder, PID))
    except OSError:
        pass
    return 0


def start(folder, lifetime):
    stop(folder)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    if shutil.which("openssl") is None:
        # The TLS tests then skip themselves.
        print("tls_peer: no openssl command; the TLS tests will be skipped")
        return 0
    log = open(os.path.join(folder, LOG), "w")
    # No pipe of ours may reach the peer, or ctest waits for it to end.
    peer = subprocess.Popen(
        [sys.executable, os.path.abspath(__file__), "serve", folder,
         str(lifetime)],
        stdin=subprocess.DEVNULL, stdout=log, stderr=log,
        start_new_session=True)
    with open(os.path.join(folder, PID), "w") as f:
        f.write(str(peer.pid))
    deadline = time.time() + 60
    while time.time() < deadline:
        if os.path.exists(os.path.join(folder, INFO)):
            return 0
        if peer.poll() is not None:
            break
        time.sleep(0.1)
    print("tls_peer: the peer did not start; see " + os.path.join(folder, LOG))
    return 1


def main(argv):
    if len(argv) < 3 or argv[1] not in ("start", "stop", "serve"):
        print(__doc__)
        return 2
    folder = os.path.abspath(argv[2])
    if argv[1] == "start":
        return start(folder, int(argv[3]) if len(argv) > 3 else 900)
    if argv[1] == "stop":
        return stop(folder)
    serve(folder, int(argv[3]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
