#!/usr/bin/env bash
# Installs the peer tools that bench/compare.sh measures Vaultmere against (Debian 12, as root).
# Kept apart from install-deps.sh: the build, the tests and CI need none of them.
# Skips apt entirely when every package is already installed.
set -euo pipefail

packages=(gzip pigz bzip2 lbzip2 7zip gnupg openssl hyperfine tar time)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "install-bench-deps: need root to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
