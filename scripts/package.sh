#!/usr/bin/env bash
# Builds the Debian package. Without an argument from a fresh release build in build-package/
# (no tests, no benchmarks); with BUILD-FOLDER from that (configured) build. The package lands
# in BUILD-FOLDER/package/ and its path is printed.
#
# usage: scripts/package.sh [BUILD-FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 1 ]; then
  build=$(cd "$1" && pwd)
else
  build=$root/build-package
  rm -rf "$build"
  # The Windows stubs come along where the mingw-w64 compilers are installed.
  windows_stubs=()
  if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    "$root/scripts/build-windows.sh" "$root/build-windows" >/dev/null
    windows_stubs=(-DVM_WINDOWS_STUBS="$root/build-windows/engine/bin")
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVM_BUILD_TESTS=OFF \
    -DVM_BUILD_BENCH=OFF "${windows_stubs[@]}" >/dev/null
fi
cmake --build "$build"
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
ls "$build"/package/*.deb
