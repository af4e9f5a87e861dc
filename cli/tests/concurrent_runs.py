#!/usr/bin/env python3
"""Starts several `encrypt` runs at once on one folder, in place and as copies, and checks
after each round that no file was lost: every original is intact or (in place) replaced by a
container that decodes to it, and every copy decodes to its original. Prints the figures;
exits 1 when a file was lost or damaged.

    concurrent_runs.py PATH-TO-vaultmere-cli [--runs 2,4] [--rounds N] [--files N] [--seed S]
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from driver_support import private_setup  # noqa: E402

PASSWORD = b"concurrent runs\n"


class Driver:
    def __init__(self, cli, root):
        self.cli = cli
        self.root = root
        self.env, self.password = private_setup(root, PASSWORD)
        self.figures = dict(rounds=0, runs=0, files=0, files_lost=0, damaged=0)
        self.problems = []

    def cli_run(self, *args):
        return [self.cli, "--lang", "en", *args, "--yes", "--password-file", self.password]

    def fill(self, folder, files):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for name, content in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)

    def decode_all(self, containers, label):
        """Name -> decoded content of every container, decoded by one decrypt run."""
        out = os.path.join(self.root, "decoded")
        shutil.rmtree(out, ignore_errors=True)
        if containers:
            subprocess.run([self.cli, "--lang", "en", "decrypt", "--mode", "copies",
                            "--output-dir", out, "--yes", "--password-file", self.password,
                            *containers], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        decoded = {}
        for path in containers:
            name = os.path.basename(path)[:-4]
            target = os.path.join(out, name)
            if os.path.exists(target):
                with open(target, "rb") as f:
                    decoded[name] = f.read()
        return decoded

    def round(self, mode, runs, files, label):
        folder = os.path.join(self.root, "work")
        copies = os.path.join(self.root, "copies")
        self.fill(folder, files)
        shutil.rmtree(copies, ignore_errors=True)
        extra = ["--mode", mode] + (["--output-dir", copies] if mode == "copies"
                                    else ["--shred", "lowest"])
        processes = [subprocess.Popen(self.cli_run("encrypt", *extra, folder), env=self.env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                     for _ in range(runs)]
        for p in processes:
            p.wait()
        self.figures["rounds"] += 1
        self.figures["runs"] += runs
        where = copies if mode == "copies" else folder
        containers = [os.path.join(where, n + ".vma") for n in files
                      if os.path.exists(os.path.join(where, n + ".vma"))]
        decoded = self.decode_all(containers, label)
        for name, content in files.items():
            self.figures["files"] += 1
            path = os.path.join(folder, name)
            plain = None
            if os.path.exists(path):
                with open(path, "rb") as f:
                    plain = f.read()
            if plain is not None and plain != content:
                self.figures["damaged"] += 1
                self.problems.append(f"{label}: {name} damaged under its own name")
            container = os.path.join(where, name + ".vma")
            if os.path.exists(container) and decoded.get(name) != content:
                self.figures["damaged"] += 1
                self.problems.append(f"{label}: {name}.vma does not decode to the original")
            if mode == "copies":
                lost = plain != content or decoded.get(name) != content
            else:
                lost = plain != content and decoded.get(name) != content
            if lost:
                self.figures["files_lost"] += 1
                self.problems.append(f"{label}: {name} lost")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--runs", default="2,4", help="numbers of runs started at once")
    parser.add_argument("--rounds", type=int, default=20, help="rounds per mode and number")
    parser.add_argument("--files", type=int, default=60)
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    files = {f"file{i:03d}.bin": rng.randbytes(rng.choice([0, 1, 700, 5000, 70000]))
             for i in range(args.files)}
    root = tempfile.mkdtemp(prefix="vm-concurrent-")
    try:
        driver = Driver(os.path.abspath(args.cli), root)
        for runs in (int(n) for n in args.runs.split(",")):
            for mode in ("originals", "copies"):
                before = dict(driver.figures)
                for i in range(args.rounds):
                    driver.round(mode, runs, files, f"{runs} runs, {mode}, round {i}")
                lost = driver.figures["files_lost"] - before["files_lost"]
                print(f"{runs} runs at once, {mode}, {args.rounds} rounds of {len(files)} files: "
                      f"files lost {lost}")
        print(f"seed {seed}: " + ", ".join(f"{k.replace('_', ' ')} {v}"
                                          for k, v in driver.figures.items()))
        for problem in driver.problems[:50]:
            print("FAIL:", problem)
        return 1 if driver.problems else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
