# Shared by the shell tests: a private work folder removed on exit, `check NAME EXPECTED
# ACTUAL`, which counts mismatches in $failures, and `payload_of`.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}
# payload_of PROGRAM OUT: writes the container appended to a stub in PROGRAM to OUT.
payload_of() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
n = struct.unpack("<i", data[-4:])[0]
open(sys.argv[2], "wb").write(data[len(data) - n:len(data) - 4])
PY
}
