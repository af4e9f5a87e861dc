#!/usr/bin/env bash
# Builds libzip as a static library for this machine (Debian ships only a shared one) from
# Debian's own source package at the version Debian ships, into the prefix FOLDER/deps/linux
# (default FOLDER: build). The self-extracting programs link it, so that a recipient needs no
# libzip. Built without encryption libraries and without lzma and zstd: the programs read
# stored, deflated and bzip2 entries and the traditional ZIP encryption only. Skipped once built.
#
#   scripts/build-static-libzip.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=${1:-build}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
deps="$dir/deps"
prefix="$deps/linux"
say() { echo "build-static-libzip: $*"; }

if [ -f "$prefix/lib/libzip.a" ] && [ -f "$prefix/built-libzip" ]; then
  exit 0
fi
started=$(date +%s)
mkdir -p "$deps"
log="$deps/libzip-linux.log"
: > "$log"
source=$("$root/scripts/fetch-debian-source.sh" libzip "$deps/sources" 2>>"$log") || {
  tail -n 20 "$log" >&2
  say "fetching the libzip source failed (the whole log: $log)" >&2
  exit 1
}
say "building $(basename "$source") for $(uname -m) Linux"
build="$deps/libzip-linux"
rm -rf "$build"
{
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOC=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=ON -DENABLE_LZMA=OFF \
    -DENABLE_ZSTD=OFF
  cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
  cmake --install "$build"
} >> "$log" 2>&1 || {
  tail -n 40 "$log" >&2
  say "building libzip failed (the whole log: $log)" >&2
  exit 1
}
basename "$source" > "$prefix/built-libzip"
say "built $(basename "$source") in $(($(date +%s) - started)) s: $prefix/lib/libzip.a"
