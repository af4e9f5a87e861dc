#!/usr/bin/env python3
"""Whether an X window's icon for the task bar (_NET_WM_ICON, which Wine sets from a window's
icons) at 32 x 32 shows the picture of a PNG file (8-bit RGBA, as icotool extracts it).

usage: task_bar_icon.py WINDOW_ID PNG; exit 0 when it does, 1 with the reason when not."""
import struct
import subprocess
import sys
import zlib


def png_pixels(path):
    """The pixels of an 8-bit RGBA PNG as (width, [(a, r, g, b), ...])."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 6, 0), "not an 8-bit RGBA PNG"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up, corner = previous[x], previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                nearest = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))
                line[x] = (line[x] + nearest[2]) & 255
        rows.append(line)
        previous = line
    return width, [(r[x + 3], r[x], r[x + 1], r[x + 2]) for r in rows for x in range(0, stride, 4)]


def task_bar_icons(window):
    """The icons of _NET_WM_ICON as {width: [(a, r, g, b), ...]}."""
    text = subprocess.run(["xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c",
                           "_NET_WM_ICON"], capture_output=True, text=True).stdout
    numbers = [int(n) for n in text.partition("=")[2].replace(",", " ").split()]
    icons = {}
    while len(numbers) >= 2:
        width, height = numbers[:2]
        pixels = numbers[2:2 + width * height]
        icons[width] = [(p >> 24 & 255, p >> 16 & 255, p >> 8 & 255, p & 255) for p in pixels]
        numbers = numbers[2 + width * height:]
    return icons


def main():
    window, png = sys.argv[1:3]
    width, expected = png_pixels(png)
    shown = task_bar_icons(window).get(width)
    if shown is None:
        print(f"the window has no {width} x {width} icon for the task bar")
        return 1
    # Transparent pixels may carry any colour.
    differing = sum(1 for s, e in zip(shown, expected)
                    if max(abs(a - b) for a, b in zip(s if e[0] else s[:1], e if e[0] else e[:1])) > 8)
    if differing > len(expected) // 50:
        print(f"{differing} of the {len(expected)} pixels of the task bar's icon differ from {png}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
