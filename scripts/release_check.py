#!/usr/bin/python3
"""Drives an installed Vaultmere against a loopback update server through AT-SPI, as a user
would. Started by scripts/test-release.sh inside a virtual X server and a private session bus
with a private home; needs python3-pyatspi and strace.

usage: release_check.py update PROGRAM SERVER-FOLDER RECORD
       release_check.py refused PROGRAM SERVER-FOLDER
       release_check.py keyless PROGRAM SCRATCH-FOLDER

update:  the program, built with the publisher's key and older than the release in
         SERVER-FOLDER, finds the new version at start-up ("Update (!)"), downloads it from the
         Update panel, says what happens next and ends once it has handed the package over:
         RECORD is where the pkexec on PATH wrote what it was asked to run.
refused: the same with a pkexec on PATH that ends at once with status 127, as it does without
         an authentication agent: the program says that the package was not handed over and
         where it is kept, and goes on running.
keyless: the program, built without a key, is started under `strace -f -e trace=connect` with
         the server named in its settings; neither at start-up nor from the Update panel does
         it connect to anything but local sockets, and the server sees no connection. A
         connection by another program under the same watch shows that both would see one.
Prints each finding; exits 1 when there is one.
"""

import http.server
import os
import re
import signal
import subprocess
import sys
import threading
import time
import types

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessibility_check import fault, find_app, nodes, note, report, state, wait_for  # noqa: E402


class RecordingServer:
    """HTTP on 127.0.0.1 from a folder, recording each request path and each connection."""

    def __init__(self, folder):
        self.paths = []
        self.connections = 0
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def log_message(self, *args):
                server.paths.append(self.path)

        class Http(http.server.ThreadingHTTPServer):
            def verify_request(self, request, address):
                server.connections += 1
                return True

        self.http = Http(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.http.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.http.server_address[1]}"


def name_update_server(url):
    folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "Quillon")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Vaultmere.ini"), "w", encoding="utf-8") as f:
        f.write(f"[Software\\Quillon\\Vaultmere]\nUpdateServer={url}\n")


def find(app, role, name):
    for node in nodes(app):
        if node.getRoleName() == role and node.name == name and state(node, pyatspi.STATE_SHOWING):
            return node
    return None


def press(app, role, name):
    node = None
    if wait_for(lambda: find(app, role, name) is not None, f"the {role} '{name}'"):
        node = find(app, role, name)
        node.queryAction().doAction(0)
    return node


def gui_env():
    return dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                LANG="en_US.UTF-8", LANGUAGE="", LC_ALL="")


def offer(server_folder):
    """The version text and the package that the server folder offers."""
    with open(os.path.join(server_folder, "update.ini"), encoding="utf-8") as f:
        version = re.search(r"^version=(.*)$", f.read(), re.M).group(1)
    package = next(p for p in os.listdir(os.path.join(server_folder, "download"))
                   if p.endswith(".deb"))
    return version, package


def download(program, server_folder):
    """Starts the program, waits for the start-up check's offer, downloads it from the panel."""
    server = RecordingServer(server_folder)
    name_update_server(server.url)
    process = subprocess.Popen([program], env=gui_env())
    app = find_app(process)
    if wait_for(lambda: find(app, "link", "Update (!)") is not None, "'Update (!)'"):
        note("the start-up check offers a new version")
        press(app, "link", "Update (!)")
        press(app, "push button", "Download")
    return server, process, app


def shows(app, *parts):
    return lambda: any(n.getRoleName() == "label" and all(p in (n.name or "") for p in parts)
                       for n in nodes(app))


def check_refused(program, server_folder):
    _, package = offer(server_folder)
    server, process, app = download(program, server_folder)
    try:
        if wait_for(shows(app, "could not be handed to the system's package manager"),
                    "the message that the package was not handed over") and \
                wait_for(shows(app, "status 127", package), "the cause and the kept package"):
            note("pkexec ending at once is reported, with where the package is kept")
            press(app, "push button", "OK")
            time.sleep(1)
            if process.poll() is not None:
                fault("the program ended although nothing was handed over")
    finally:
        process.terminate()
        process.wait(20)


def check_update(program, server_folder, record):
    offered, package = offer(server_folder)
    server, process, app = download(program, server_folder)
    try:
        # What happens next, once the package has been handed over; then the program ends.
        if not wait_for(shows(app, offered, "package manager"),
                        "the notice that the package manager installs the new version"):
            return
        press(app, "push button", "OK")
        try:
            status = process.wait(20)
        except subprocess.TimeoutExpired:
            return fault("the program did not end after the hand-over")
        if status != 0:
            fault(f"the program ended with status {status}")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()

    data_folder = os.path.join(os.environ["XDG_DATA_HOME"], "Quillon Software", "Vaultmere")
    downloaded = os.path.join(data_folder, package)
    # pkexec runs detached from the program and may still be writing.
    if not wait_for(lambda: os.path.exists(record + ".done"), "pkexec to be started", 10):
        return fault("nothing was handed to pkexec")
    with open(record, encoding="utf-8") as f:
        handed = f.read().splitlines()
    expected = ["/usr/bin/apt-get", "install", "--yes", downloaded]
    if [os.path.realpath(handed[0])] + handed[1:] != [os.path.realpath(expected[0])] + expected[1:]:
        fault(f"pkexec was asked to run {handed}, not {expected}")
    with open(downloaded, "rb") as a, \
            open(os.path.join(server_folder, "download", package), "rb") as b:
        if a.read() != b.read():
            fault("the package handed over is not the one the server offers")
    # Once at start-up, once more when the panel opens.
    wanted = ["/update.ini", "/update.ini", f"/download/{package}", f"/download/{package}.sig"]
    if server.paths != wanted:
        fault(f"the server was asked for {server.paths}, not {wanted}")
    note(f"handed over: pkexec {' '.join(handed)}")


def inet_connects(log):
    with open(log, encoding="utf-8") as f:
        return [line.strip() for line in f
                if "connect(" in line and re.search(r"AF_INET6?\b", line)]


def check_keyless(program, scratch):
    server = RecordingServer(scratch)
    name_update_server(server.url)
    # The watch itself: another program's connection shows in both records.
    control_log = os.path.join(scratch, "control.strace")
    port = server.http.server_address[1]
    control = subprocess.run(
        ["strace", "-f", "-qq", "-e", "trace=connect", "-o", control_log, "/usr/bin/python3", "-c",
         f"import socket; socket.create_connection(('127.0.0.1', {port})).close()"],
        stderr=subprocess.PIPE, text=True)
    if control.returncode != 0:
        return fault(f"strace cannot watch a program here: {control.stderr.strip()}")
    # The server's thread may take its turn at the connection only after the client has ended.
    deadline = time.time() + 5
    while server.connections == 0 and time.time() < deadline:
        time.sleep(0.05)
    if not inet_connects(control_log) or server.connections != 1:
        return fault("the watch does not see a connection to the server")
    server.connections = 0

    log = os.path.join(scratch, "vaultmere.strace")
    process = subprocess.Popen(["strace", "-f", "-qq", "-e", "trace=connect", "-o", log, program],
                               env=gui_env())
    # The program is strace's child.
    child = types.SimpleNamespace(pid=None)
    try:
        wait_for(lambda: read_child(process.pid, child), "the program under strace")
        app = find_app(child)
        time.sleep(2)  # the start-up check would run now
        press(app, "link", "Update")
        if not wait_for(lambda: any("package manager" in (n.name or "") for n in nodes(app)),
                        "the note that new versions come through the package manager"):
            return
        time.sleep(2)
    finally:
        if child.pid:
            try:
                os.kill(child.pid, signal.SIGTERM)
            except ProcessLookupError:
                fault(f"the program ended before it was asked to (strace: {process.poll()})")
        try:
            process.wait(20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    connects = inet_connects(log)
    if connects:
        fault(f"the build without a key connected: {connects}")
    if server.connections:
        fault(f"the server saw {server.connections} connection(s)")
    note(f"no connection: {len(connects)} internet connects in strace, "
         f"{server.connections} at the server")


def read_child(pid, child):
    try:
        with open(f"/proc/{pid}/task/{pid}/children", encoding="utf-8") as f:
            children = f.read().split()
    except OSError:
        return False
    if children:
        child.pid = int(children[0])
    return bool(children)


def main():
    mode, program = sys.argv[1:3]
    if mode == "update":
        check_update(program, sys.argv[3], sys.argv[4])
    elif mode == "refused":
        check_refused(program, sys.argv[3])
    elif mode == "keyless":
        check_keyless(program, sys.argv[3])
    else:
        raise SystemExit(__doc__)
    return report()


if __name__ == "__main__":
    sys.exit(main())
