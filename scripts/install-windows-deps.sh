#!/usr/bin/env bash
# Installs the mingw-w64 cross compilers, Debian's mingw-w64 zlib, Wine (64- and 32-bit), the tools
# that build the other Windows libraries from Debian's sources, icoutils, which packs the icons of
# the Windows programs, NSIS, which makes the installer, osslsigncode, which signs the test
# programs of the code-signature check, and the X tools with which the installer's test reads
# the window's task bar icon (Debian 12, as root); does nothing when all are there.
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  libz-mingw-w64-dev wine wine64 wine32:i386 xvfb xauth cmake ninja-build googletest
  dpkg-dev make autoconf automake libtool icoutils nsis osslsigncode openssl xdotool x11-utils
)
# wine32 is an i386 package; adding the architecture also upgrades some amd64 libraries to
# versions that match their i386 twins.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-windows-deps: need root to add the i386 architecture for wine32" >&2
    exit 1
  fi
  dpkg --add-architecture i386
fi
exec ./apt-install-missing.sh "${packages[@]}"
