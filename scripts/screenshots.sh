#!/bin/bash
# Photographs the windows of the two self-extracting programs in each state worth seeing
# (asking, decrypting, done; listing with entries, extracting, result) and the shipped
# programs as they open, and the main window in German and English (every page of both wizards,
# the panels, the language menu, a run), under a virtual X server. The PNGs go to
# <build>/screenshots/.
#
# usage: scripts/screenshots.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ -d "$build" ] || cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --target stub_screenshots window_screenshots vaultmereSFX bundleSFX

out="$build/screenshots"
mkdir -p "$out"
rm -f "$out"/*.png

# A private home, temporary and runtime folder, so nothing of the user's is touched.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/tmp" "$scratch/run"
chmod 700 "$scratch/run" "$scratch/tmp"

env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
  HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" TMPDIR="$scratch/tmp" \
  XDG_RUNTIME_DIR="$scratch/run" LANG=C.UTF-8 LC_ALL=C.UTF-8 GIO_USE_VFS=local \
  xvfb-run -a -s "-screen 0 1280x900x24" \
  "$build/bin/stub_screenshots" "$out" "$build/bin"
# The main window works on files of its own in a fresh home.
rm -rf "$scratch/home" && mkdir -p "$scratch/home"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
  HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
  XDG_DATA_HOME="$scratch/home/.local/share" TMPDIR="$scratch/tmp" \
  XDG_RUNTIME_DIR="$scratch/run" LANG=C.UTF-8 LC_ALL=C.UTF-8 GIO_USE_VFS=local \
  xvfb-run -a -s "-screen 0 1280x900x24" \
  "$build/bin/window_screenshots" "$out"
echo "screenshots in $out"
