#!/usr/bin/env python3
"""The HTTP and HTTPS server of the network tests, on 127.0.0.1 only.

Started by the tests themselves; it writes the ports it listens on as JSON
({"http": p, "https": p, "hold": p}) to the port file once it serves, and
ends by itself, removing the folder of the port file, when the process that
started it has gone.

  GET/HEAD /files/PATH   the file at PATH below the root folder (nested
                         folders allowed; a path that leaves the root gets
                         403), honouring "Range: bytes=N-" (206 with
                         Content-Range, 416 past the end). Query parameters:
                           delay=MS      wait before answering
                           gate=NAME     wait until the gate NAME is
                                         open; a request still held when
                                         the longest wait ends gets no
                                         answer
                           norange=1     ignore Range: always the whole file
                           dropafter=N   the first request with this exact
                                         path and query gets the head of the
                                         whole answer, N bytes of the body and
                                         a closed connection; later ones get
                                         the answer
                           stallafter=N  send the head and N bytes, then
                                         nothing more
                           tag=TEXT      count the request under TEXT
                           announce=N    Content-Length N whatever the
                                         body's length
                           otherbytes=1  as many bytes as the answer has,
                                         none of them the file's
  ANY /status/CODE       answers CODE with a short text body
  GET /pages/PATH        the file at PATH below the root folder as an HTML
                         page (text/html, UTF-8), for browser tests
  ANY /auth/basic?user=U&password=P
                         401 with a Basic challenge (realm "Lumivor") until
                         the request carries those credentials, then a page
                         titled "Signed in"
  ANY /auth/ntlm         401 with only an NTLM challenge, always
  ANY /redirect?to=PATH  answers 302 with Location PATH (to= alone: an empty
                         one) and a short body; loop=1: its own path
  ANY /echo              answers 200 with JSON: method, path, headers (a list
                         of [name, value]) and the request body in Base64
                         ("body"); delay=MS waits first
  ANY /open?gate=NAME    opens the gate NAME for good: the requests it holds
                         and all later ones go on
  ANY /fault?path=/files/PATH&...
                         sets the fault of that path (its exact text, no
                         query): the parameters delay, gate, dropafter,
                         announce and otherbytes as above, for every request
                         of the path (dropafter too), or for the next N with
                         times=N; answers "set". Only path= clears it
                         ("cleared"). For a client whose query the test
                         cannot choose.
  GET /stats?tag=TEXT    JSON {"inFlight": n, "maxInFlight": n,
                         "requests": n} over the /files requests of the tag
                         (no tag: those without one)
  POST /bookmarks        the web service of shared states: keeps the
                         multipart part "bookmark" under a new six-character
                         identifier and answers it as JSON with "url" (the
                         share prefix and the identifier), Content-Type
                         application/vnd.korvane.lumivor-state+json
  GET /bookmarks/ID      the kept document, under that type with its version
                         ("; version=V"); 404 for an unknown identifier
  GET /classrooms/ID     the classroom registry: answers 403 with a JSON
                         "message" unless the request carries an AWS
                         Signature Version 4 (API Gateway, "us-east-1") made
                         with the registry's key at its date, checked here
                         over the path as received; then the script's
                         answer, else 200 {"servers": []}. Logged with the
                         service's requests.
  ANY /webservice/key?id=ID&secret=TEXT&date=YYYYMMDDTHHMMSSZ
                         sets the key and the X-Amz-Date the registry expects
  ANY /webservice/reset?prefix=TEXT
                         forgets the kept documents, the scripts, the log and
                         the registry's key, and sets the share prefix of the
                         links it gives
  ANY /webservice/script?method=M&path=P&...
                         scripts the answer to M of the exact path P (no
                         query): status=N, type=TEXT, body=BASE64, delay=MS,
                         gate=NAME (held until the gate opens), times=N (the
                         next N requests; else until the next reset); a
                         script without status keeps the service's answer
                         after its delay or gate
  GET /webservice/log    JSON list of the service's requests in arrival
                         order: method, path (as received), headers, the
                         multipart parts (name, type, body in Base64), and
                         whether it was answered or its connection closed
                         while it was held
  a request in absolute form (as sent to a proxy) answers 200 "proxied " and
  the target, so that tests can tell proxied transfers from direct ones

The "https" port serves the same over TLS with a certificate for 127.0.0.1
that the server makes in the TLS folder (cert.pem, key.pem) with the openssl
command. The "hold" port accepts connections and never answers: a TLS
handshake there never ends.
"""

import argparse
import base64
import hashlib
import hmac
import re
import random
import string
import json
import os
import select
import shutil
import socket
import ssl
import subprocess
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, quote, unquote, urlsplit

# The longest any answer waits on purpose: past it the connection is closed,
# so that a stalled transfer the client never ends cannot keep a thread.
LONGEST_WAIT = 30.0


class State:
    lock = threading.Lock()
    # Per tag: [in flight, most in flight at once, requests].
    counts = {}
    dropped = set()
    # Per gate name: set once the test has opened it.
    gates = {}
    # Per /files path: the query parameters of its fault, and "times" left
    # (absent: until cleared).
    faults = {}
    root = "."
    # The web service of shared states: kept documents by identifier, the
    # scripts by (method, path), the log of its requests.
    share_prefix = ""
    documents = {}
    scripts = {}
    service_log = []
    # The classroom registry's access key id, secret and expected date.
    registry_key = None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.answer(head_only=False)

    def do_HEAD(self):
        self.answer(head_only=True)

    def do_POST(self):
        self.answer(head_only=False)

    def do_PUT(self):
        self.answer(head_only=False)

    def do_DELETE(self):
        self.answer(head_only=False)

    def do_PATCH(self):
        self.answer(head_only=False)

    def wait_while_connected(self, seconds, gate=None):
        """Waits up to the seconds (at most the longest wait) or, given a
        gate, until it opens; false as soon as the client has closed the
        connection, so that a request the client gave up counts as in flight
        no longer, and when the gate has stayed shut."""
        deadline = time.monotonic() + min(seconds, LONGEST_WAIT)
        while time.monotonic() < deadline:
            if gate is not None and gate.is_set():
                return True
            step = min(0.02, max(deadline - time.monotonic(), 0))
            # TLS records cannot be peeked at: there the wait is only a wait.
            if isinstance(self.connection, ssl.SSLSocket):
                self.pause(step, gate)
                continue
            readable, _, _ = select.select([self.connection], [], [], step)
            if readable:
                try:
                    if not self.connection.recv(1, socket.MSG_PEEK):
                        return False
                except OSError:
                    return False
                self.pause(step, gate)
        return gate is None or gate.is_set()

    @staticmethod
    def pause(seconds, gate):
        if gate is None:
            time.sleep(seconds)
        else:
            gate.wait(seconds)

    @staticmethod
    def gate(name):
        with State.lock:
            return State.gates.setdefault(name, threading.Event())

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def send_whole(self, code, body, content_type="application/octet-stream", extra=(), head_only=False):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        if not head_only:
            self.wfile.write(body)
        self.close_connection = True

    def answer(self, head_only):
        if "://" in self.path:
            self.read_body()
            self.send_whole(200, b"proxied " + self.path.encode(), "text/plain", head_only=head_only)
            return
        url = urlsplit(self.path)
        query = {name: values[0] for name, values in parse_qs(url.query, keep_blank_values=True).items()}
        delay = float(query.get("delay", "0")) / 1000.0
        if url.path == "/echo":
            body = self.read_body()
            if delay and not self.wait_while_connected(delay):
                return
            reply = {
                "method": self.command,
                "path": self.path,
                "headers": [[name, value] for name, value in self.headers.items()],
                "body": base64.b64encode(body).decode("ascii"),
            }
            self.send_whole(200, json.dumps(reply).encode(), "application/json", head_only=head_only)
        elif url.path == "/redirect":
            self.read_body()
            self.send_whole(302, b"moved", "text/plain",
                            [("Location", self.path if query.get("loop") == "1" else query.get("to", "/"))],
                            head_only)
        elif url.path.startswith("/status/"):
            self.read_body()
            code = int(url.path[len("/status/"):])
            self.send_whole(code, ("status %d" % code).encode(), "text/plain", head_only=head_only)
        elif url.path.startswith("/pages/"):
            self.read_body()
            path = os.path.realpath(os.path.join(State.root, url.path[len("/pages/"):]))
            if not path.startswith(os.path.realpath(State.root) + os.sep) or not os.path.isfile(path):
                self.send_whole(404, b"no such page", "text/plain", head_only=head_only)
                return
            with open(path, "rb") as f:
                self.send_whole(200, f.read(), "text/html; charset=utf-8", head_only=head_only)
        elif url.path == "/auth/basic":
            self.read_body()
            expected = "Basic " + base64.b64encode(
                (query.get("user", "") + ":" + query.get("password", "")).encode()).decode("ascii")
            if self.headers.get("Authorization") == expected:
                self.send_whole(200, b"<html><head><title>Signed in</title></head><body>in</body></html>",
                                "text/html; charset=utf-8", head_only=head_only)
            else:
                self.send_whole(401, b"sign in", "text/plain", [("WWW-Authenticate", 'Basic realm="Lumivor"')],
                                head_only)
        elif url.path == "/auth/ntlm":
            self.read_body()
            self.send_whole(401, b"sign in", "text/plain", [("WWW-Authenticate", "NTLM")], head_only)
        elif url.path == "/open":
            self.read_body()
            self.gate(query.get("gate", "")).set()
            self.send_whole(200, b"open", "text/plain", head_only=head_only)
        elif url.path == "/fault":
            self.read_body()
            fault = {name: value for name, value in query.items() if name != "path"}
            with State.lock:
                if fault:
                    State.faults[query.get("path", "")] = fault
                else:
                    State.faults.pop(query.get("path", ""), None)
            self.send_whole(200, b"set" if fault else b"cleared", "text/plain", head_only=head_only)
        elif url.path == "/stats":
            with State.lock:
                counts = State.counts.get(query.get("tag", ""), [0, 0, 0])
                reply = {"inFlight": counts[0], "maxInFlight": counts[1], "requests": counts[2]}
            self.send_whole(200, json.dumps(reply).encode(), "application/json", head_only=head_only)
        elif url.path == "/webservice/reset":
            self.read_body()
            with State.lock:
                State.share_prefix = query.get("prefix", "")
                State.documents.clear()
                State.scripts.clear()
                State.service_log.clear()
                State.registry_key = None
            self.send_whole(200, b"reset", "text/plain", head_only=head_only)
        elif url.path == "/webservice/key":
            self.read_body()
            with State.lock:
                State.registry_key = (query.get("id", ""), query.get("secret", ""), query.get("date", ""))
            self.send_whole(200, b"key set", "text/plain", head_only=head_only)
        elif url.path == "/webservice/script":
            self.read_body()
            script = {name: value for name, value in query.items() if name not in ("method", "path")}
            with State.lock:
                State.scripts[(query.get("method", "GET"), query.get("path", ""))] = script
            self.send_whole(200, b"scripted", "text/plain", head_only=head_only)
        elif url.path == "/webservice/log":
            with State.lock:
                reply = json.dumps(State.service_log).encode()
            self.send_whole(200, reply, "application/json", head_only=head_only)
        elif url.path == "/bookmarks" or url.path.startswith("/bookmarks/") or url.path.startswith("/classrooms/"):
            self.serve_bookmarks(url, head_only)
        elif url.path.startswith("/files/"):
            query["faulted"] = self.take_fault(url.path, query)
            delay = float(query.get("delay", "0")) / 1000.0
            tag = query.get("tag", "")
            with State.lock:
                counts = State.counts.setdefault(tag, [0, 0, 0])
                counts[0] += 1
                counts[1] = max(counts[1], counts[0])
                counts[2] += 1
            counted = [True]

            def release():
                if counted[0]:
                    counted[0] = False
                    with State.lock:
                        State.counts[tag][0] -= 1

            try:
                if "gate" in query:
                    go_on = self.wait_while_connected(LONGEST_WAIT, self.gate(query["gate"]))
                else:
                    go_on = not delay or self.wait_while_connected(delay)
                if go_on:
                    # Out of the count before the answer goes out: the client
                    # may send its next request as soon as it has the last byte
                    # of this one, before this thread runs again.
                    release()
                    self.send_file(url.path[len("/files/"):], query, head_only)
                else:
                    self.close_connection = True
            finally:
                release()
        else:
            self.send_whole(404, b"no such endpoint", "text/plain", head_only=head_only)

    def serve_bookmarks(self, url, head_only):
        body = self.read_body()
        entry = {
            "method": self.command,
            "path": self.path,
            "headers": [[name, value] for name, value in self.headers.items()],
            "parts": self.multipart_parts(body),
            "answered": False,
            "closed": False,
        }
        with State.lock:
            State.service_log.append(entry)
            script = State.scripts.get((self.command, url.path))
            if script is not None and "times" in script:
                left = int(script["times"]) - 1
                if left <= 0:
                    del State.scripts[(self.command, url.path)]
                else:
                    script["times"] = str(left)
        script = dict(script or {})
        if "gate" in script:
            go_on = self.wait_while_connected(LONGEST_WAIT, self.gate(script["gate"]))
        else:
            delay = float(script.get("delay", "0")) / 1000.0
            go_on = not delay or self.wait_while_connected(delay)
        if not go_on:
            with State.lock:
                entry["closed"] = True
            self.close_connection = True
            return
        state_type = "application/vnd.korvane.lumivor-state+json"
        fault = self.registry_signature_fault(url) if url.path.startswith("/classrooms/") else None
        if fault is not None:
            code, reply, content_type = 403, json.dumps({"message": fault}).encode(), "application/json"
        elif "status" in script:
            code = int(script["status"])
            reply = base64.b64decode(script.get("body", ""))
            content_type = script.get("type", "text/plain")
        elif url.path.startswith("/classrooms/"):
            code, reply, content_type = 200, b'{"servers": []}', "application/json"
        elif url.path == "/bookmarks" and self.command == "POST":
            parts = {part["name"]: base64.b64decode(part["body"]) for part in entry["parts"]}
            try:
                document = json.loads(parts.get("bookmark", b"").decode("utf-8"))
            except ValueError:
                document = None
            if not isinstance(document, dict):
                code, reply, content_type = 400, b"no bookmark", "text/plain"
            else:
                alphabet = string.ascii_letters + string.digits
                with State.lock:
                    identifier = "".join(random.choice(alphabet) for _ in range(6))
                    while identifier in State.documents:
                        identifier = "".join(random.choice(alphabet) for _ in range(6))
                    State.documents[identifier] = document
                    answer = dict(document, url=State.share_prefix + identifier)
                code, reply, content_type = 201, json.dumps(answer).encode(), state_type
        else:
            with State.lock:
                document = State.documents.get(unquote(url.path[len("/bookmarks/"):]))
            if document is None:
                code, reply, content_type = 404, b"no such bookmark", "text/plain"
            else:
                code, reply = 200, json.dumps(document).encode()
                content_type = state_type + "; version=" + str(document.get("version", ""))
        with State.lock:
            entry["answered"] = True
        self.send_whole(code, reply, script.get("type", content_type), head_only=head_only)

    def registry_signature_fault(self, url):
        """Why the request's signature is not the one the registry's key
        makes over the request as received; None when it is."""
        with State.lock:
            key = State.registry_key
        if key is None:
            return "no registry key"
        key_id, secret, expected_date = key
        match = re.fullmatch(r"AWS4-HMAC-SHA256 Credential=([^/]*)/(\d{8})/us-east-1/execute-api/aws4_request, "
                             r"SignedHeaders=([a-z0-9;-]+), Signature=([0-9a-f]{64})",
                             self.headers.get("Authorization") or "")
        if not match:
            return "no signature"
        sent_id, day, signed, signature = match.groups()
        date = self.headers.get("X-Amz-Date") or ""
        names = signed.split(";")
        if sent_id != key_id or date != expected_date or not date.startswith(day):
            return "wrong credential"
        if "host" not in names or "x-amz-date" not in names:
            return "unsigned headers"
        # The path as received, %-escapes and all, escaped once more.
        canonical = "\n".join([
            self.command,
            quote(url.path, safe="/-_.~"),
            url.query,
            "".join(name + ":" + " ".join((self.headers.get(name) or "").split()) + "\n" for name in names),
            signed,
            hashlib.sha256(b"").hexdigest(),
        ])
        scope = day + "/us-east-1/execute-api/aws4_request"
        to_sign = "\n".join(["AWS4-HMAC-SHA256", date, scope, hashlib.sha256(canonical.encode()).hexdigest()])
        signing = ("AWS4" + secret).encode()
        for part in (day, "us-east-1", "execute-api", "aws4_request"):
            signing = hmac.new(signing, part.encode(), hashlib.sha256).digest()
        expected = hmac.new(signing, to_sign.encode(), hashlib.sha256).hexdigest()
        return None if hmac.compare_digest(expected, signature) else "signature mismatch"

    def multipart_parts(self, body):
        """The parts of a multipart/form-data body: name, type and the bytes
        in Base64; none for another body."""
        content_type = self.headers.get("Content-Type") or ""
        if not content_type.startswith("multipart/form-data") or "boundary=" not in content_type:
            return []
        boundary = content_type.split("boundary=", 1)[1].strip().strip('"').encode()
        parts = []
        for chunk in body.split(b"--" + boundary)[1:]:
            if chunk.startswith(b"--"):
                break
            head, _, content = chunk.partition(b"\r\n\r\n")
            if content.endswith(b"\r\n"):
                content = content[:-2]
            name, kind = "", ""
            for line in head.decode("utf-8", "replace").split("\r\n"):
                lower = line.lower()
                if lower.startswith("content-disposition:") and 'name="' in line:
                    name = line.split('name="', 1)[1].split('"', 1)[0]
                elif lower.startswith("content-type:"):
                    kind = line.split(":", 1)[1].strip()
            parts.append({"name": name, "type": kind, "body": base64.b64encode(content).decode("ascii")})
        return parts

    @staticmethod
    def take_fault(path, query):
        """Lays the path's fault over the query; whether it had one."""
        with State.lock:
            fault = State.faults.get(path)
            if fault is None:
                return False
            if "times" in fault:
                left = int(fault["times"]) - 1
                if left <= 0:
                    del State.faults[path]
                else:
                    fault["times"] = str(left)
            query.update({name: value for name, value in fault.items() if name != "times"})
            return True

    @staticmethod
    def file_below_root(name):
        """The file's path, or None for a name that leaves the root."""
        root = os.path.realpath(State.root)
        path = os.path.realpath(os.path.join(root, unquote(name)))
        if os.path.commonpath([root, path]) != root or path == root:
            return None
        return path

    def send_file(self, name, query, head_only):
        path = self.file_below_root(name)
        if path is None:
            self.send_whole(403, b"outside the root", "text/plain", head_only=head_only)
            return
        if not os.path.isfile(path):
            self.send_whole(404, b"no such file", "text/plain", head_only=head_only)
            return
        with open(path, "rb") as f:
            data = f.read()
        size = len(data)
        start = 0
        ranged = self.headers.get("Range")
        if ranged and query.get("norange") != "1" and ranged.startswith("bytes=") and ranged.endswith("-"):
            start = int(ranged[len("bytes="):-1])
            if start >= size:
                self.send_whole(416, b"", "text/plain", [("Content-Range", "bytes */%d" % size)], head_only)
                return
        body = data[start:]
        if query.get("otherbytes") == "1":
            body = bytes(byte ^ 0xFF for byte in body)
        self.send_response(206 if start else 200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", query.get("announce", str(len(body))))
        self.send_header("Accept-Ranges", "none" if query.get("norange") == "1" else "bytes")
        if start:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, size - 1, size))
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        if head_only:
            return
        if "dropafter" in query:
            with State.lock:
                first = query["faulted"] or self.path not in State.dropped
                State.dropped.add(self.path)
            if first:
                self.wfile.write(body[: int(query["dropafter"])])
                self.wfile.flush()
                self.connection.shutdown(socket.SHUT_RDWR)
                return
        if "stallafter" in query:
            self.wfile.write(body[: int(query["stallafter"])])
            self.wfile.flush()
            self.wait_while_connected(LONGEST_WAIT)
            return
        self.wfile.write(body)


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


class TLSServer(Server):
    """Makes the handshake on the connection's own thread, so that one slow
    or refused handshake holds up no other connection."""

    context = None

    def finish_request(self, request, client_address):
        try:
            secure = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            self.RequestHandlerClass(secure, client_address, self)
        finally:
            secure.close()


def make_certificate(folder):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--tls-dir", required=True)
    args = parser.parse_args()
    State.root = args.root
    parent = os.getppid()

    plain = Server(("127.0.0.1", 0), Handler)
    cert, key = make_certificate(args.tls_dir)
    secure = TLSServer(("127.0.0.1", 0), Handler)
    secure.context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    secure.context.load_cert_chain(cert, key)
    hold = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    hold.bind(("127.0.0.1", 0))
    hold.listen(64)

    serve(plain)
    serve(secure)
    ports = {"http": plain.server_address[1], "https": secure.server_address[1], "hold": hold.getsockname()[1]}
    written = args.port_file + ".part"
    with open(written, "w") as f:
        json.dump(ports, f)
    os.replace(written, args.port_file)

    # A test executable that crashed cannot stop the server or remove its
    # folder (the port file's): both go with it.
    while os.getppid() == parent:
        time.sleep(0.2)
    shutil.rmtree(os.path.dirname(os.path.abspath(args.port_file)), ignore_errors=True)
    os._exit(0)


if __name__ == "__main__":
    main()
