#!/usr/bin/env bash
# Photographs the Windows programs under Wine on a virtual display: the self-extracting programs
# in every state (asking, decrypting, a file opened and shredded after access, listing,
# extracting, the temporary archive shredded at close, each message box) and the main window,
# in English and German, through their tests run one at a time so that no other window covers
# them. Builds with scripts/build-windows.sh into the folder given as $1 (default:
# build-windows); the PNGs go to <folder>/engine/screenshots/, and the manual's pictures of the
# Windows programs, framed, to <folder>/engine/screenshots/manual/ (copy them to
# docs/manual/images/).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows}
scripts/build-windows.sh "$dir"
dir=$(cd "$dir" && pwd)
out="$dir/engine/screenshots"
rm -rf "$out"
mkdir -p "$out"
. scripts/wine-env.sh
wine_private_env "$dir"
export VM_SCREENSHOT_DIR="Z:$out"
xvfb-run -a bash -c '
  wineserver -p >/dev/null 2>&1
  wine cmd /c exit >/dev/null 2>&1
  ctest --test-dir "$1/engine" --output-on-failure --timeout 600 -j1 \
    -R "^vm_win32_(stub|window)_test_"
  rc=$?
  wineserver -k
  exit $rc' bash "$dir"
# The manual's pictures get a grey frame of one pixel, as the page around them is white.
mkdir -p "$out/manual"
python3 - "$out" <<'PY'
import struct, sys, zlib
out = sys.argv[1]
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
for language, name in (("en", "windows-single-asking"), ("de", "windows-single-asking-de")):
    data = open(f"{out}/manual-single-{language}.png", "rb").read()
    width, height = struct.unpack(">II", data[16:24])
    pos, packed = 8, b""
    while pos < len(data):  # the pictures are 8-bit RGB rows without filters
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            packed += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw, stride, grey = zlib.decompress(packed), 1 + 3 * width, b"\x9a" * 3
    rows = [grey * (width + 2)]
    rows += [grey + raw[y * stride + 1:(y + 1) * stride] + grey for y in range(height)]
    rows.append(grey * (width + 2))
    header = struct.pack(">IIBBBBB", width + 2, height + 2, 8, 2, 0, 0, 0)
    body = zlib.compress(b"".join(b"\0" + row for row in rows), 9)
    with open(f"{out}/manual/{name}.png", "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", body) +
                  chunk(b"IEND", b""))
PY
echo "screenshots in $out"
