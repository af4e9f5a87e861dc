#!/usr/bin/env bash
# The main job: the window program when a display is there, else a demonstration of the engine
# on the command line (scripts/demo.sh).
#
# usage: scripts/run.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  if [ -x "$build/bin/vaultmere" ]; then
    exec "$build/bin/vaultmere"
  fi
  echo "The window program is not built in $build; showing the command-line demo instead."
fi
exec "$root/scripts/demo.sh" "$build"
