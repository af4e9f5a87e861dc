#!/usr/bin/env bash
# Builds the third-party libraries of the Windows engine for x86_64 (bzip2, libzip, libsodium;
# static, mingw-w64) from Debian's own source packages at the versions Debian ships, into the
# prefix FOLDER/deps/x86_64 (default FOLDER: build-windows). zlib comes from Debian's mingw-w64
# package (scripts/install-windows-deps.sh). A library already built there is skipped without
# fetching anything. Prints nothing but progress; the prefix is what the Windows build uses.
#
#   scripts/build-windows-deps.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=${1:-build-windows}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
host=x86_64-w64-mingw32
deps="$dir/deps"
prefix="$deps/x86_64"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
say() { echo "build-windows-deps: $*"; }

if ! command -v "$host-gcc-posix" >/dev/null; then
  say "$host-gcc-posix not found (scripts/install-windows-deps.sh installs it)" >&2
  exit 1
fi
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/built"
export CC="$host-gcc-posix" AR="$host-ar" RANLIB="$host-ranlib"
export CFLAGS="-O2 -g0"

# build_package PACKAGE FUNCTION: fetches PACKAGE's source and runs FUNCTION SOURCE_DIR in it,
# unless the prefix records it as built.
build_package() {
  local package=$1 build=$2 source started
  if [ -f "$prefix/built/$package" ]; then
    return
  fi
  started=$(date +%s)
  source=$("$root/scripts/fetch-debian-source.sh" "$package" "$deps/sources")
  say "building $(basename "$source") for $host"
  (cd "$source" && "$build" "$source") > "$deps/$package.log" 2>&1 || {
    tail -n 40 "$deps/$package.log" >&2
    say "building $package failed (the whole log: $deps/$package.log)" >&2
    exit 1
  }
  basename "$source" > "$prefix/built/$package"
  say "built $(basename "$source") in $(($(date +%s) - started)) s"
}

# bzip2's own makefile builds programs and tests beside the library; only the library is needed.
build_bzip2() {
  local objects=() file
  rm -f ./*.o libbz2.a
  for file in blocksort huffman crctable randtable compress decompress bzlib; do
    $CC $CFLAGS -D_FILE_OFFSET_BITS=64 -c "$file.c" -o "$file.o"
    objects+=("$file.o")
  done
  $AR rcs libbz2.a "${objects[@]}"
  cp libbz2.a "$prefix/lib/"
  cp bzlib.h "$prefix/include/"
}

build_libsodium() {
  autoreconf -fi
  rm -rf build-mingw && mkdir build-mingw && cd build-mingw
  ../configure --host="$host" --prefix="$prefix" --disable-shared --enable-static \
    --disable-ssp --disable-dependency-tracking --enable-minimal=no
  make -j"$jobs"
  make install
  # Headers without SODIUM_STATIC declare every function as imported from a DLL.
  sed -i 's|^Cflags: \(.*\)|Cflags: \1 -DSODIUM_STATIC|' "$prefix/lib/pkgconfig/libsodium.pc"
}

build_libzip() {
  local toolchain="$root/cmake/toolchain-mingw-x86_64.cmake"
  cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=ON -DENABLE_BZIP2=ON -DENABLE_LZMA=OFF \
    -DZLIB_INCLUDE_DIR="/usr/$host/include" -DZLIB_LIBRARY="/usr/$host/lib/libz.a" \
    -DBZIP2_INCLUDE_DIR="$prefix/include" -DBZIP2_LIBRARY_RELEASE="$prefix/lib/libbz2.a"
  cmake --build build-mingw -j "$jobs"
  cmake --install build-mingw
  # A static libzip needs its own libraries on every link line, and ZIP_STATIC in its headers.
  sed -i -e 's|^Cflags: \(.*\)|Cflags: \1 -DZIP_STATIC|' \
    -e '/^Libs.private:/d' \
    -e "s|^Libs: \(.*\)|Libs: \1 -L$prefix/lib -lbz2 /usr/$host/lib/libz.a -lbcrypt|" \
    "$prefix/lib/pkgconfig/libzip.pc"
}

build_package bzip2 build_bzip2
build_package libsodium build_libsodium
build_package libzip build_libzip
say "libraries ready in $prefix: $(cd "$prefix/built" && for p in *; do printf '%s ' "$(cat "$p")"; done)"
