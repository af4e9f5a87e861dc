#!/usr/bin/env bash
# A release end to end, on loopback. scripts/release.sh builds this source with a test key of
# its own: its package, extracted into a private root, is the installed older build. Then the
# same source with its version raised is released into a server folder. The older build, with
# that folder served on 127.0.0.1 and named as UpdateServer in its settings, finds the new
# version at start-up, downloads it from its Update panel, verifies it and hands it over to a
# pkexec on PATH that only records what it was asked to run, and ends. Last, the test build
# (which has no key) is started under strace with the same server named: it connects to
# nothing, at start-up or when its Update panel opens. The programs are driven through AT-SPI
# (scripts/release_check.py) under a virtual X server and a private session bus and home.
#
# Where the Windows tools are installed (scripts/install-windows-deps.sh), the raised version is
# also released for Windows, signed with a certificate made here (scripts/release_windows_check.sh
# checks it under Wine). Without them that part is skipped, and said so.
#
# usage: scripts/test-release.sh [BUILD-FOLDER]   (the test build; default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config" "$work/data" "$work/tmp" "$work/run" "$work/bin" "$work/src"
chmod 700 "$work/run" "$work/tmp"

# This source as it stands, committed or not.
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ ! -e "$file" ] || printf '%s\0' "$file"; done |
  tar --null -T - -cf -) | tar -C "$work/src" -xf -
"$build/bin/vaultmere-sign" keygen "$work/publisher.key" >/dev/null

echo "release of this version: the installed older build"
"$work/src/scripts/release.sh" --secret-key "$work/publisher.key" --build "$work/build" \
  --out "$work/old" | sed 's/^/  /'
dpkg-deb --extract "$work"/old/download/*.deb "$work/root"

# Where the version is raised: the project line of CMakeLists.txt.
version=$(sed -nE 's/^project\(Vaultmere VERSION ([0-9.]+).*/\1/p' "$work/src/CMakeLists.txt")
IFS=. read -r major minor _ <<<"$version"
sed -E -i "s/^project\(Vaultmere VERSION [0-9.]+/project(Vaultmere VERSION $major.$((minor + 1)).0/" \
  "$work/src/CMakeLists.txt"
grep -m1 '^project(' "$work/src/CMakeLists.txt" | sed 's/^/  raised: /'
windows=()
for tool in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix wine xvfb-run makensis xdotool \
  osslsigncode; do
  command -v "$tool" >/dev/null || { windows_missing=$tool; break; }
done
if [ -z "${windows_missing:-}" ]; then
  # A code-signing certificate of the test's own, its password in the environment.
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout "$work/signer.key" \
    -out "$work/signer.pem" -subj "/CN=Vaultmere Release Test/O=Vaultmere Tests" \
    -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" 2>/dev/null
  export VM_CERTIFICATE_PASSWORD="release test $$"
  openssl pkcs12 -export -inkey "$work/signer.key" -in "$work/signer.pem" \
    -out "$work/signer.p12" -passout env:VM_CERTIFICATE_PASSWORD
  rm "$work/signer.key"
  windows=(--windows-certificate "$work/signer.p12" --windows-build "$work/windows-build")
fi
echo "release of the raised version: the server folder"
"$work/src/scripts/release.sh" --secret-key "$work/publisher.key" --build "$work/build" \
  --out "$work/server" "${windows[@]}" >"$work/release.log" 2>&1 ||
  { sed 's/^/  /' "$work/release.log"; exit 1; }
sed 's/^/  /' "$work/release.log"

# The hand-over's pkexec: records its arguments, one a line, and runs nothing; or ends at once
# with the status it has without an authentication agent.
mkdir -p "$work/refusing"
cat >"$work/bin/pkexec" <<PKEXEC
#!/bin/sh
printf '%s\n' "\$@" >"$work/handed-over"
touch "$work/handed-over.done"
PKEXEC
printf '#!/bin/sh\nexit 127\n' >"$work/refusing/pkexec"
chmod +x "$work/bin/pkexec" "$work/refusing/pkexec"

run_checks() {
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" GIO_USE_VFS=local PATH="$fake:$PATH" \
    xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- bash -c '
      /usr/libexec/at-spi-bus-launcher --launch-immediately &
      bus=$!
      sleep 1
      /usr/bin/python3 "$0/scripts/release_check.py" "$@"
      status=$?
      kill $bus 2>/dev/null
      exit $status' "$root" "$@" 2>&1 |
    grep -v -e "Failed to set fd limit" -e "^dbus-daemon" -e "SpiRegistry daemon"
  return "${PIPESTATUS[0]}"
}
status=0
echo "the installed older build keeps the package when pkexec ends at once"
fake=$work/refusing run_checks refused "$work/root/usr/bin/vaultmere" "$work/server" || status=1
echo "the installed older build updates itself"
fake=$work/bin run_checks update "$work/root/usr/bin/vaultmere" "$work/server" "$work/handed-over" \
  || status=1
echo "the test build, without a key, connects to nothing"
rm -rf "$work/config" "$work/data" && mkdir -p "$work/config" "$work/data" "$work/keyless"
fake=$work/bin run_checks keyless "$build/bin/vaultmere" "$work/keyless" || status=1

if [ -n "${windows_missing:-}" ]; then
  echo "Windows release skipped: $windows_missing not found (scripts/install-windows-deps.sh)"
else
  echo "the Windows release"
  old_version=$(sed -n 2p "$work/old/update.ini" | cut -c9-)
  xvfb-run -a "$root/scripts/release_windows_check.sh" "$work" "$old_version" 2>&1 | sed 's/^/  /'
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
fi
exit $status
