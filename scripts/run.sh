#!/usr/bin/env bash
# The main job: builds what it shows and starts it, the window when a display is there, else a
# demonstration of the engine on the command line (scripts/demo.sh). Only what that needs is
# built (no tests, no benchmarks); the build's output goes to BUILD-FOLDER/run-build.log and the
# terminal shows one line of progress. scripts/build.sh builds the rest.
#
# usage: scripts/run.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The window, the self-extracting programs it makes, and the manuals that F1 opens.
  what="the window"
  targets=(vaultmere vaultmereSFX bundleSFX vm_docs)
else
  what="the demo"
  targets=(vaultmere-cli vaultmereSFX)
fi

mkdir -p "$build"
log=$build/run-build.log
# Copies the build's output into the log and keeps one line on a terminal up to date with its
# "[done/total]" steps; a pipe or file gets a line at the start and one at the end.
progress() {
  local line
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [ -t 1 ] && [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      printf '\rBuilding %s: step %s of %s\033[K' "$what" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    fi
  done
}

: >"$log"
if [ -t 1 ]; then
  printf 'Building %s...' "$what"
else
  echo "Building $what (the build's output goes to $log)..."
fi
if ! { cmake -S "$root" -B "$build" -G Ninja && cmake --build "$build" --target "${targets[@]}"; } \
  2>&1 | progress; then
  [ -t 1 ] && echo
  echo "The build failed; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
if [ -t 1 ]; then
  printf '\rBuilding %s: done\033[K\n' "$what"
else
  echo "Building $what: done."
fi

if [ "$what" = "the window" ]; then
  exec "$build/bin/vaultmere"
fi
exec "$root/scripts/demo.sh" "$build"
