#!/bin/bash
# Reads what a screen reader finds in the main window and both self-extracting programs
# through AT-SPI, and drives an encryption and a decryption by real key events, under a virtual
# X server, a private session bus and a private home (scripts/accessibility_check.py says what
# is checked). Needs at-spi2-core, python3-pyatspi, dbus-x11, xdotool and xvfb; exits 77 when
# one of them is missing.
#
# usage: scripts/accessibility-check.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
for tool in xvfb-run dbus-run-session xdotool xwininfo "$launcher"; do
  if ! command -v "$tool" >/dev/null; then
    echo "accessibility check skipped: $tool is missing" >&2
    exit 77
  fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "accessibility check skipped: python3-pyatspi is missing" >&2
  exit 77
fi

. "$root/scripts/private-home.sh"

in_private_home env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
  LANG=de_DE.UTF-8 xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- bash -c '
    "$0" --launch-immediately &
    bus=$!
    sleep 1
    /usr/bin/python3 "$1/scripts/accessibility_check.py" "$2" "$2/bin/lang" "$3"
    status=$?
    kill $bus 2>/dev/null
    exit $status' "$launcher" "$root" "$build" "$private_root" 2>&1 |
  grep -v -e "Failed to set fd limit" -e "^dbus-daemon" -e "SpiRegistry daemon"
exit "${PIPESTATUS[0]}"
