#!/usr/bin/env python3
"""Measures what the container format protects, for docs/security.md: identical outputs of one
password, shared ciphertext prefixes, single-bit changes that go unnoticed per level, and cuts.

    scripts/security_figures.py PATH-TO-vaultmere-cli [--flips N]
"""
import argparse
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

HEADER = 128
BLOCK_HEADER = 24


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--flips", type=int, default=200)
    args = parser.parse_args()
    cli = os.path.abspath(args.cli)
    rng = random.Random(10)
    work = tempfile.mkdtemp(prefix="vm-security-")
    env = dict(os.environ, HOME=work, TMPDIR=work)
    pw = os.path.join(work, "pw")
    with open(pw, "w") as f:
        f.write("correct horse\n")

    def path(name):
        return os.path.join(work, name)

    def write(name, data):
        with open(path(name), "wb") as f:
            f.write(data)
        return path(name)

    def read(name):
        with open(path(name), "rb") as f:
            return f.read()

    def encode(source, dest, level):
        subprocess.run([cli, "encode", "--level", str(level), "--password-file", pw, source,
                        dest], env=env, check=True)

    def decode(source, dest):
        if os.path.exists(dest):
            os.remove(dest)
        done = subprocess.run([cli, "decode", "--password-file", pw, source, dest], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return done.returncode == 0

    try:
        text = b"".join(b"line %06d of a plain report, quite repetitive\n" % i
                        for i in range(2500))
        plain = write("plain", text)

        # 1. The same file and password give the same bytes: no salt, no random start value.
        encode(plain, path("a.vma"), 1)
        encode(plain, path("b.vma"), 1)
        print(f"same file, same password, twice: containers identical: "
              f"{read('a.vma') == read('b.vma')}")

        # 2. Two files with a common beginning (level 0): how much of the ciphertext is shared.
        other = write("other", text[:60000] + b"X" + text[60001:])
        encode(plain, path("p0.vma"), 0)
        encode(other, path("o0.vma"), 0)
        p, o = read("p0.vma"), read("o0.vma")
        shared = next((i for i in range(min(len(p), len(o))) if p[i] != o[i]), len(p))
        print(f"files differing first at byte 60000 (level 0): ciphertext shared up to byte "
              f"{shared - HEADER - BLOCK_HEADER} of the payload")

        # 3. Single-bit changes in the payload: detected, silently changed output, or no effect.
        for level in (0, 1, 3, 7):
            encode(plain, path("f.vma"), level)
            good = read("f.vma")
            counts = {"detected": 0, "silent": 0, "none": 0}
            for _ in range(args.flips):
                bit = rng.randrange((HEADER + BLOCK_HEADER) * 8, len(good) * 8)
                damaged = bytearray(good)
                damaged[bit // 8] ^= 1 << (bit % 8)
                write("d.vma", bytes(damaged))
                if not decode(path("d.vma"), path("d.out")):
                    counts["detected"] += 1
                elif read("d.out") != text:
                    counts["silent"] += 1
                else:
                    counts["none"] += 1
            print(f"level {level}: {args.flips} one-bit changes: {counts['detected']} detected, "
                  f"{counts['silent']} decoded to different data without an error, "
                  f"{counts['none']} without effect")

        # 4. A container cut at a block boundary, and one cut inside a block.
        big = write("big", text * 10)  # 1.2 MB: three chunks of 524,288 bytes at level 1
        encode(big, path("big.vma"), 1)
        data = read("big.vma")
        first = struct.unpack_from("<i", data, HEADER + 4)[0]
        second = struct.unpack_from("<i", data, HEADER + BLOCK_HEADER + first + 4)[0]
        boundary = HEADER + 2 * BLOCK_HEADER + first + second
        write("cut.vma", data[:boundary])
        ok = decode(path("cut.vma"), path("cut.out"))
        size = os.path.getsize(path("cut.out")) if ok else 0
        print(f"cut after block 2 of 3: decodes without error: {ok}, to {size} of "
              f"{len(text) * 10} bytes")
        write("mid.vma", data[:boundary - 100])
        print(f"cut inside block 2: decodes without error: {decode(path('mid.vma'), path('m'))}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
