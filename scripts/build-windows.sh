#!/usr/bin/env bash
# Builds everything for Windows into the folder given as $1 (default: build-windows): the static
# third-party libraries (scripts/build-windows-deps.sh, skipped once built), the engine with its
# tests, vaultmere.exe, vaultmere-cli.exe and the self-extracting programs vaultmereSFX.exe and
# bundleSFX.exe for x86_64 in $1/engine, beside them the Linux self-extracting programs
# vaultmereSFX.run and bundleSFX.run (built in $1/linux), so that the Windows programs make
# programs for Linux too, the shell extension for x86_64 and i686 in $1/x86_64 and $1/i686, and
# over them the installer $1/vaultmere-setup-VERSION.exe (NSIS). Re-running it
# builds only what changed. Further CMake options for the engine may follow the folder.
# With VM_SIGN_PROGRAMS naming a command that signs the files it is given in place (as
# scripts/release.sh does), every staged program and library but the self-extracting stubs is
# signed before the installer is made, and the uninstaller and the installer once made.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=${1:-build-windows}
shift || true

for tool in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
  if ! command -v "$tool" >/dev/null; then
    echo "build-windows: $tool not found (scripts/install-windows-deps.sh installs it)" >&2
    exit 1
  fi
done
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

scripts/build-windows-deps.sh "$dir"

# configure FOLDER SOURCE TOOLCHAIN [OPTIONS...]: configures once; later runs leave it to the
# build, which reconfigures by itself when a CMake file changed.
configure() {
  local build=$1 source=$2 toolchain=$3
  shift 3
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" "$@" \
      >/dev/null
  fi
}

# The manuals and the icons, rendered by the Linux build's own tool, and the Linux
# self-extracting programs.
if [ ! -f "$dir/linux/build.ninja" ]; then
  cmake -S . -B "$dir/linux" -G Ninja -DVM_BUILD_TESTS=OFF -DVM_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$dir/linux" --target vm_docs vm_windows_icons vaultmereSFX bundleSFX
icons=$dir/linux/dist/windows-icons

configure "$dir/engine" . toolchain-mingw-x86_64.cmake -DVM_WINDOWS_DEPS="$dir/deps/x86_64" \
  -DVM_WINDOWS_ICONS="$icons" "$@"
# (An engine folder configured before the programs had icons learns where they are.)
grep -q "^VM_WINDOWS_ICONS:PATH=$icons\$" "$dir/engine/CMakeCache.txt" ||
  cmake -DVM_WINDOWS_ICONS="$icons" "$dir/engine" >/dev/null
cmake --build "$dir/engine"
for arch in x86_64 i686; do
  configure "$dir/$arch" shellext/windows "toolchain-mingw-$arch.cmake" -DBUILD_TESTING=ON
  cmake --build "$dir/$arch"
done

# The Linux self-extracting programs beside the Windows ones, and the installer over everything
# built.
cp -p "$dir/linux/bin/vaultmereSFX.run" "$dir/linux/bin/bundleSFX.run" "$dir/engine/bin/"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/engine/CMakeCache.txt")
stage=$dir/setup-stage
rm -rf "$stage"
mkdir -p "$stage/lang" "$stage/x64" "$stage/x86"
for program in vaultmere vaultmere-cli vaultmereSFX bundleSFX; do
  if [ -f "$dir/engine/bin/$program.exe" ]; then cp "$dir/engine/bin/$program.exe" "$stage/"; fi
done
cp "$dir/engine/bin/vaultmereSFX.run" "$dir/engine/bin/bundleSFX.run" "$stage/"
cp "$dir/engine/bin/lang/"*.ini "$stage/lang/"
cp "$dir/linux/bin/de.pdf" "$dir/linux/bin/en.pdf" "$stage/"
cp "$dir/x86_64/bin/Vaultmere.dll" "$stage/x64/"
cp "$dir/i686/bin/Vaultmere.dll" "$stage/x86/"
clsid=$(grep -o '{[0-9A-F-]*}' shellext/windows/server_state.h | head -1)
nsis=(-DVERSION="$version" -DCLSID="$clsid" -DSTAGE="$stage"
      -DOUTFILE="$dir/vaultmere-setup-$version.exe")
if [ -n "${VM_SIGN_PROGRAMS:-}" ]; then
  # Not the self-extracting stubs: every program made of one carries the user's data behind it,
  # which no signature of the stub covers, so that Windows would call the made program's
  # signature broken; unsigned, it is just a program of unknown origin, as it is.
  find "$stage" -type f \( -name '*.exe' -o -name '*.dll' \) ! -name vaultmereSFX.exe \
    ! -name bundleSFX.exe -exec "$VM_SIGN_PROGRAMS" {} +
  nsis+=(-DSIGN="$VM_SIGN_PROGRAMS")
fi
makensis -V2 "${nsis[@]}" win32/installer/vaultmere.nsi
echo "build-windows: installer $dir/vaultmere-setup-$version.exe"
