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

. "$root/scripts/private-home.sh"
in_private_home env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1280x900x24" \
  "$build/bin/stub_screenshots" "$out" "$build/bin"
# The main window works on files of its own in a fresh home.
rm -rf "$private_root/home" "$private_root/config" "$private_root/data"
mkdir -p "$private_root/home" "$private_root/config" "$private_root/data"
in_private_home env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1280x900x24" \
  "$build/bin/window_screenshots" "$out"
echo "screenshots in $out"
