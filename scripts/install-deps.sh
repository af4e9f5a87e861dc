#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks need (Debian 12, as root).
# Skips apt entirely when every package is already installed.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libbz2-dev
  qt6-base-dev libzip-dev zipcmp zipmerge ziptool libglib2.0-dev shared-mime-info
  libnautilus-extension-dev libkf5config-bin
  xvfb xauth unzip python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: need root to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
