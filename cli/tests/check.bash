# Shared by the shell tests: a private work folder removed on exit, and `check NAME EXPECTED
# ACTUAL`, which counts mismatches in $failures.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}
