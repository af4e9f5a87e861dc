#!/usr/bin/env bash
# Builds into the folder given as $1 (default: build) and runs every test through CTest in a
# private environment, so tests never touch the user's settings or temporary files.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
scripts/build.sh "$dir" "$@"
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/config" "$sandbox/data" "$sandbox/runtime" "$sandbox/tmp"
chmod 700 "$sandbox/runtime"
HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" \
  XDG_RUNTIME_DIR="$sandbox/runtime" TMPDIR="$sandbox/tmp" QT_QPA_PLATFORM=offscreen \
  GIO_USE_VFS=local \
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600
