#!/usr/bin/env bash
# Photographs the Windows programs under Wine on a virtual display: the self-extracting programs
# in every state (asking, decrypting, a file opened and shredded after access, listing,
# extracting, the temporary archive shredded at close, each message box) and the main window,
# in English and German, through their tests run one at a time so that no other window covers
# them. Builds with scripts/build-windows.sh into the folder given as $1 (default:
# build-windows); the PNGs go to <folder>/engine/screenshots/.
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
echo "screenshots in $out"
