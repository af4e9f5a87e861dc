#!/usr/bin/env bash
# Installs the mingw-w64 cross compilers and Wine (64- and 32-bit) that the Windows build of the
# shell extension and its tests need (Debian 12, as root). Skips apt entirely when every package
# is already installed.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine wine64 wine32:i386 xvfb xauth cmake ninja-build googletest
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "install-windows-deps: need root to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# wine32 is an i386 package; adding the architecture also upgrades some amd64 libraries to
# versions that match their i386 twins.
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
apt-get -o DPkg::Lock::Timeout=600 update -q
apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
