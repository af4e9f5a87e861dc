#!/usr/bin/env bash
# Builds everything for Windows into the folder given as $1 (default: build-windows) with
# scripts/build-windows.sh and runs the shell extension's tests under Wine (64- and 32-bit)
# through one CTest run over both builds. Without the mingw-w64 compilers or Wine (scripts/install-windows-deps.sh
# installs them) it says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows}
root=$PWD

for tool in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix wine xvfb-run; do
  if ! command -v "$tool" >/dev/null; then
    echo "test-windows: $tool not found, the Windows shell extension is not built or tested" \
         "(scripts/install-windows-deps.sh installs what it needs)"
    exit 0
  fi
done

started=$(date +%s)
scripts/build-windows.sh "$dir"
archs=(x86_64 i686)
# One CTest run over both architectures, so the tests that share the registry take turns.
printf 'subdirs(%s)\n' "${archs[@]}" > "$dir/CTestTestfile.cmake"

# A private Wine prefix in the build folder, so no earlier registry state leaks in.
export WINEPREFIX="$root/$dir/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# A persistent server and a warm-up run before CTest: Wine's services must not inherit CTest's
# output, or CTest waits for them forever. The server is ended inside the same display session.
# The whole run is bounded: should a Wine process keep CTest waiting anyway, it ends after
# 15 minutes with a failure instead of using up the CI run.
rc=0
timeout --kill-after=30 900 xvfb-run -a bash -c '
  wineserver -p >/dev/null 2>&1
  wine cmd /c exit >/dev/null 2>&1
  ctest --test-dir "$1" --output-on-failure --timeout 120
  rc=$?
  wineserver -k
  exit $rc' bash "$dir" || rc=$?
if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
  echo "test-windows: the Wine tests did not end within 15 minutes" >&2
  wineserver -k 2>/dev/null || true
fi
echo "test-windows: built and tested both architectures in $(($(date +%s) - started)) s"
exit "$rc"
