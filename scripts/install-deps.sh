#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks need (Debian 12, as root).
# Skips apt entirely when every package is already installed.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libbz2-dev
  qt6-base-dev libzip-dev zipcmp zipmerge ziptool libglib2.0-dev shared-mime-info
  libnautilus-extension-dev libkf5config-bin libsodium-dev
  xvfb xauth unzip python3
  clang libclang-rt-14-dev
  qt6-svg-dev fonts-dejavu-core dpkg-dev file desktop-file-utils libxml2-utils poppler-utils
  xdg-utils man-db zsh bubblewrap
  strace at-spi2-core python3-pyatspi dbus
  openbox xdotool x11-utils
)
# --release-checks adds what only the release checks use (lintian on the package); their tests
# are skipped without it.
if [ "${1:-}" = --release-checks ]; then
  packages+=(lintian)
fi

exec "$(dirname "$0")/apt-install-missing.sh" "${packages[@]}"
