#!/usr/bin/env python3
"""Kills `encrypt --mode originals` and `decrypt --mode originals` with SIGKILL at random
moments over a folder of mixed files, then also while the originals are being shredded, and
after every kill checks that no damaged file stands under a real name, runs the same command
again (the natural retry, which answers every question with yes) and checks that each file
survived: as its intact plain original or as a container that decodes to it, with no plain
leftover. Prints the figures of the run; exits 1 when a file was lost or damaged.

    kill_driver.py PATH-TO-vaultmere-cli [--runs N] [--shred-kills N] [--seed S] [--wine]

With --wine the program is the Windows one, started and ended hard through Wine (Windows has no
unnamed temporary files, so named plain leftovers are counted, and the next start removes them).
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from driver_support import private_setup  # noqa: E402
import time

PASSWORD = b"kill driver password\n"


def mixed_files(rng):
    """Name -> content: empty, tiny, text, several chunks of noise, odd names, a subfolder."""
    text = b"".join(b"line %d of a text file that compresses well\n" % i for i in range(4000))
    return {
        "empty": b"",
        "tiny.txt": b"x",
        "text.txt": text,
        "noise.bin": rng.randbytes(3 * 1024 * 1024 + 17),
        "name with blanks and \u00fcml\u00e4uts.txt": text[:5000],
        "sub/inner.dat": rng.randbytes(700 * 1024),
        "sub/deeper/last.txt": text[:123456],
    }


def unnamed_files_work(folder):
    if os.environ.get("VM_NAMED_TEMPORARY_FILES") == "1":
        return False
    try:
        os.close(os.open(folder, os.O_TMPFILE | os.O_WRONLY, 0o600))
        return True
    except OSError:
        return False


class Driver:
    def __init__(self, cli, root, wine=False):
        # The `wine` loader becomes the Windows process itself, so a SIGKILL ends it hard.
        self.cli = ["wine", cli] if wine else [cli]
        self.root = root
        self.env, self.password = private_setup(root, PASSWORD)
        if wine:
            # Wine finds its running server through TMPDIR; the Windows program's temporary
            # folder is the private Wine prefix's own.
            self.env["TMPDIR"] = os.environ.get("TMPDIR", "/tmp")
        # Where outputs can be unnamed, a kill leaves no named plain data at all.
        self.unnamed_files = not wine and unnamed_files_work(root)
        # Windows has only named temporaries, and the next start removes those of a killed run:
        # plain data left after the retry is a failure there too.
        self.plain_leftovers_fail = wine or self.unnamed_files
        self.figures = dict(runs=0, kills_mid_run=0, kills_while_shredding=0, files_checked=0,
                            files_lost=0, damaged_under_real_name=0, named_leftovers=0,
                            named_plain_leftovers=0)
        self.problems = []
        # What the checks met that was no failure of the program, told with the figures.
        self.notes = []

    def command(self, mode, folder):
        return self.cli + ["--lang", "en", mode, "--mode", "originals", "--yes",
                "--password-file", self.password, folder]

    def decode_once(self, container, content):
        """Whether `container` decodes to `content`, and if not, why."""
        out = container + ".check"
        done = subprocess.run(self.cli + ["decode", "--password-file", self.password, container,
                                          out], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
        try:
            if done.returncode != 0:
                cause = done.stderr.decode(errors="replace").strip()
                return False, f"exit {done.returncode}: {cause}"
            with open(out, "rb") as f:
                return f.read() == content, "decodes to other bytes"
        finally:
            if os.path.exists(out):
                os.remove(out)

    def decodes_to(self, container, content, label):
        """Whether `container` decodes to `content`. A failed decoding is tried once more, since
        decoding is deterministic and only a start of the program that failed on its own (Wine
        now and then fails to start a process) can make the two tries differ; both are told."""
        ok, cause = self.decode_once(container, content)
        if ok:
            return True
        size = os.path.getsize(container)
        again, cause_again = self.decode_once(container, content)
        self.notes.append(f"{label}: {os.path.basename(container)} ({size} bytes) failed to "
                          f"decode ({cause}); tried again: "
                          f"{'decodes' if again else cause_again}")
        return again

    def fill(self, folder, files, encrypted):
        shutil.rmtree(folder, ignore_errors=True)
        for name, content in files.items():
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content)
        if encrypted:
            subprocess.run(self.command("encrypt", folder), env=self.env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def check(self, folder, files, label):
        # After the retry, which like every start removes the leftovers of ended runs.
        self.count_leftovers(folder, files, label)
        for name, content in files.items():
            path = os.path.join(folder, name)
            self.figures["files_checked"] += 1
            plain_ok = False
            if os.path.exists(path):
                with open(path, "rb") as f:
                    plain_ok = f.read() == content
            container_ok = os.path.exists(path + ".vma") and self.decodes_to(path + ".vma",
                                                                              content, label)
            # A container under its real name is always complete, whether or not it is needed.
            if os.path.exists(path + ".vma") and not container_ok:
                self.problems.append(f"{label}: {name}.vma does not decode to the original")
            if not plain_ok and not container_ok:
                self.figures["files_lost"] += 1
                self.problems.append(f"{label}: {name} lost")

    def count_leftovers(self, folder, files, label):
        """Counts named files besides the originals and their containers; plain data among them
        is a failure where the file system has unnamed temporary files."""
        expected = set()
        for name in files:
            path = os.path.join(folder, name)
            expected.update((path, path + ".vma"))
        for base, _, names in os.walk(folder):
            for n in names:
                path = os.path.join(base, n)
                if path in expected:
                    continue
                self.figures["named_leftovers"] += 1
                with open(path, "rb") as f:
                    data = f.read()
                if data and not data.startswith(b"EHFS"):
                    self.figures["named_plain_leftovers"] += 1
                    if self.plain_leftovers_fail:
                        self.problems.append(f"{label}: plain leftover {path} ({len(data)} bytes)")

    def count_damaged(self, folder, files, label):
        """A file under an original's name must be that original, whole; a container under its
        name must decode to it (checked later)."""
        for name, content in files.items():
            path = os.path.join(folder, name)
            if os.path.exists(path):
                with open(path, "rb") as f:
                    if f.read() != content:
                        self.figures["damaged_under_real_name"] += 1
                        self.problems.append(f"{label}: {name} damaged under its own name")

    def retry_and_check(self, mode, folder, files, label):
        self.count_damaged(folder, files, label)
        subprocess.run(self.command(mode, folder), env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        self.check(folder, files, label)

    def full_run_seconds(self, mode, folder, files):
        self.fill(folder, files, mode == "decrypt")
        start = time.monotonic()
        subprocess.run(self.command(mode, folder), env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return time.monotonic() - start

    def kill_run(self, mode, folder, files, seconds, rng, label):
        self.fill(folder, files, mode == "decrypt")
        process = subprocess.Popen(self.command(mode, folder), env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0, seconds * 1.1))
        if process.poll() is None:
            process.send_signal(signal.SIGKILL)
            self.figures["kills_mid_run"] += 1
        process.wait()
        self.figures["runs"] += 1
        self.retry_and_check(mode, folder, files, label)

    def shred_kill_run(self, folder, files, seconds, rng, label):
        """Kills an in-place encryption once the shredding of an original has begun (it left
        its name or changed its size), after a random further delay within the run's length."""
        self.fill(folder, files, False)
        sizes = {os.path.join(folder, n): len(c) for n, c in files.items()}

        def shredding_began():
            for path, size in sizes.items():
                try:
                    if os.stat(path).st_size != size:
                        return True
                except FileNotFoundError:
                    return True
            return False

        process = subprocess.Popen(self.command("encrypt", folder), env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 60
        while process.poll() is None and time.monotonic() < deadline:
            if shredding_began():
                time.sleep(rng.uniform(0, seconds))
                if process.poll() is None:
                    process.send_signal(signal.SIGKILL)
                    self.figures["kills_while_shredding"] += 1
                break
            time.sleep(0.0005)
        process.wait()
        self.figures["runs"] += 1
        self.retry_and_check("encrypt", folder, files, label)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--runs", type=int, default=10, help="kills per mode")
    parser.add_argument("--shred-kills", type=int, default=10,
                        help="kills while originals are shredded")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--wine", action="store_true", help="the Windows program, through Wine")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    root = tempfile.mkdtemp(prefix="vm-kill-")
    try:
        driver = Driver(os.path.abspath(args.cli), root, args.wine)
        files = mixed_files(rng)
        folder = os.path.join(root, "work")
        for mode in ("encrypt", "decrypt"):
            seconds = driver.full_run_seconds(mode, folder, files)
            for i in range(args.runs):
                driver.kill_run(mode, folder, files, seconds, rng, f"{mode} run {i}")
        # A large original makes its shredding most of the run.
        files["large.bin"] = rng.randbytes(24 * 1024 * 1024)
        seconds = driver.full_run_seconds("encrypt", folder, files)
        for i in range(args.shred_kills):
            driver.shred_kill_run(folder, files, seconds, rng, f"shredding kill {i}")
        print(f"seed {seed}, unnamed temporary files {driver.unnamed_files}: " + ", ".join(f"{k.replace('_', ' ')} {v}"
                                            for k, v in driver.figures.items()))
        for note in driver.notes:
            print("note:", note)
        for problem in driver.problems:
            print("FAIL:", problem)
        return 1 if driver.problems else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
