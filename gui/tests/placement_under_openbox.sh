#!/usr/bin/env bash
# Under a real window manager (openbox, which reparents every window), the language menu opens
# right below the language tile from the first start on, wherever the window manager put the
# window. Several starts, since the manager's first word on a window's place comes at a moment
# that varies. Exits 77 when Xvfb, openbox, xdotool or xwininfo is missing.
set -u
program=$1
for tool in Xvfb openbox xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
fail() { echo "FAIL: $*"; failed=1; }
failed=0

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/config" "$work/data" "$work/run" "$work/tmp"
chmod 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" GIO_USE_VFS=local
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# A display of our own: the first free number from 90 on.
for number in $(seq 90 140); do
  [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] || break
done
Xvfb ":$number" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$number"
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# Geometry of a window as the X server has it: "x y width height".
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

for start in 1 2 3 4 5; do
  "$program" >/dev/null 2>&1 &
  app=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { fail "start $start: no window"; kill "$app"; continue; }
  sleep 1
  read -r wx wy ww _ < <(geometry "$window")
  # The language tile stands in the header, left of the minimise and close buttons.
  xdotool mousemove $((wx + ww - 100)) $((wy + 23)) click 1
  menu=
  for _ in $(seq 50); do
    menu=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -v "^$window$" | head -1)
    [ -n "$menu" ] && break
    sleep 0.1
  done
  if [ -z "$menu" ]; then
    fail "start $start: the language menu did not open"
  else
    read -r mx my _ _ < <(geometry "$menu")
    # Right below the tile: its top a little under the header's middle, inside the window.
    if [ $((my - wy)) -lt 30 ] || [ $((my - wy)) -gt 60 ] || [ "$mx" -lt "$wx" ] ||
       [ "$mx" -gt $((wx + ww)) ]; then
      fail "start $start: window at $wx,$wy, language menu at $mx,$my"
    fi
  fi
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
done
exit "$failed"
