#!/usr/bin/env bash
# vaultmere answers --help and --version without a display, and without one it says so and ends
# with a failure code instead of crashing.
set -u
program=$1
fail() { echo "FAIL: $*"; exit 1; }

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help) || fail "--help failed"
grep -q "^Usage: vaultmere" <<<"$out" || fail "--help printed: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version) || fail "--version failed"
grep -Eq "^vaultmere [0-9]+\.[0-9]+$" <<<"$out" || fail "--version printed: $out"

for display in unset ":987"; do
  if [ "$display" = unset ]; then
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1 >/dev/null)
  else
    err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" 2>&1 >/dev/null)
  fi
  code=$?
  [ "$code" -ne 0 ] || fail "no display ($display): exit code 0"
  [ "$code" -lt 128 ] || fail "no display ($display): killed by signal $((code - 128))"
  grep -q "no display found" <<<"$err" || fail "no display ($display): said: $err"
done
echo "ok"
