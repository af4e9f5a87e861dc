#!/usr/bin/env bash
# Builds everything for Windows into the folder given as $1 (default: build-windows) with
# scripts/build-windows.sh, runs the engine's tests, the self-extracting programs' (which work
# their windows on a virtual display) and the shell extension's (64- and 32-bit) under Wine
# through one CTest run, compares the Windows command line with the Linux one
# (cli/tests/windows/cross_system.sh), runs here the programs for Linux that it makes
# (cli/tests/windows/linux_programs.sh) and ends it hard at random moments of in-place runs
# (cli/tests/kill_driver.py --wine), then installs and uninstalls the installer silently
# (win32/installer/tests/installer_test.sh). Without the mingw-w64 compilers or Wine
# (scripts/install-windows-deps.sh installs them) it says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows}

for tool in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix wine xvfb-run; do
  if ! command -v "$tool" >/dev/null; then
    echo "test-windows: $tool not found, the Windows programs are not built or tested" \
         "(scripts/install-windows-deps.sh installs what it needs)"
    exit 0
  fi
done

started=$(date +%s)
scripts/build-windows.sh "$dir"
dir=$(cd "$dir" && pwd)
# One CTest run over every build, so the tests that share the registry take turns.
printf 'subdirs(%s)\n' x86_64 i686 engine > "$dir/CTestTestfile.cmake"

# The Linux command line that the Windows one is compared with: scripts/test.sh's, or one of its
# own beside the Windows builds.
linux_cli=$PWD/build/bin/vaultmere-cli
if [ ! -x "$linux_cli" ]; then
  cmake -S . -B "$dir/linux" -G Ninja -DVM_BUILD_TESTS=OFF -DVM_BUILD_BENCH=OFF >/dev/null
  cmake --build "$dir/linux" --target vaultmere-cli
  linux_cli=$dir/linux/bin/vaultmere-cli
fi

# A self-decrypting program for Windows made by that Linux command line, which the Windows
# programs' test decrypts under Wine. The command line runs from a folder of its own beside the
# Windows stub, with private settings.
made="$dir/linux-made"
rm -rf "$made"
mkdir -p "$made/program" "$made/home"
cp -p "$linux_cli" "$made/program/"
cp -rp "$(dirname "$linux_cli")/lang" "$made/program/"
cp -p "$dir/engine/bin/vaultmereSFX.exe" "$made/program/"
printf 'made on Linux\n' > "$made/linux.txt"
printf 'Geheim-42\n' > "$made/password"
HOME="$made/home" XDG_CONFIG_HOME="$made/home" XDG_DATA_HOME="$made/home" \
  "$made/program/vaultmere-cli" --quiet encrypt --mode copies --output-dir "$made" --sfx \
  --sfx-target windows --yes --password-file "$made/password" "$made/linux.txt"
export VM_LINUX_MADE_PROGRAM="Z:$made/linux.txt.exe"

. scripts/wine-env.sh
wine_private_env "$dir"
# A persistent server and a warm-up run before CTest: Wine's services must not inherit CTest's
# output, or CTest waits for them forever. The server is ended inside the same display session.
# The whole run is bounded: should a Wine process keep CTest waiting anyway, it ends after
# 15 minutes with a failure instead of using up the CI run.
rc=0
timeout --kill-after=30 900 xvfb-run -a bash -c '
  wineserver -p >/dev/null 2>&1
  wine cmd /c exit >/dev/null 2>&1
  # The registry branches of earlier runs'"'"' tests.
  wine reg delete "HKCU\\Software\\VaultmereTests" /f >/dev/null 2>&1
  ctest --test-dir "$1" --output-on-failure --timeout 120 -j "${CTEST_PARALLEL_LEVEL:-4}"
  rc=$?
  cli/tests/windows/cross_system.sh "$2" "$1/engine/bin/vaultmere-cli.exe" || rc=1
  cli/tests/windows/linux_programs.sh "$1/engine/bin/vaultmere-cli.exe" || rc=1
  python3 cli/tests/kill_driver.py --wine "$1/engine/bin/vaultmere-cli.exe" --runs 6 \
    --shred-kills 6 || rc=1
  win32/installer/tests/installer_test.sh "$1"/vaultmere-setup-*.exe \
    "$1/engine/bin/vm_installed_test.exe" || rc=1
  wineserver -k
  exit $rc' bash "$dir" "$linux_cli" || rc=$?
if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
  echo "test-windows: the Wine tests did not end within 15 minutes" >&2
  wineserver -k 2>/dev/null || true
fi
echo "test-windows: built and tested the engine and both shell extensions in $(($(date +%s) - started)) s"
exit "$rc"
