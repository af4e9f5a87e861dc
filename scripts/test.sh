#!/usr/bin/env bash
# Builds into the folder given as $1 (default: build) and runs every test through CTest in a
# private environment, so tests never touch the user's settings or temporary files.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
scripts/build.sh "$dir" "$@"
. scripts/private-home.sh
QT_QPA_PLATFORM=offscreen in_private_home \
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600
