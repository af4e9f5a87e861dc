#!/usr/bin/env bash
# The Windows side of a release, for scripts/test-release.sh, which has released the raised
# version with the certificate WORK/signer.p12 (its password in VM_CERTIFICATE_PASSWORD, its
# certificate in WORK/signer.pem) into WORK/server and built it in WORK/windows-build. Checks
# the offer and every signature, that a wrong password stops the release before anything is
# built, and then, under Wine in a private prefix with the server folder served on 127.0.0.1,
# the update check of that build as installed version OLD-VERSION: it offers the new version,
# downloads the installer, accepts its signature and starts it without arguments; confirmed
# page by page (xdotool), the installer installs, every installed program signed. An installer
# changed after signing is refused and not kept. Needs a display (test-release.sh runs it in
# xvfb-run).
#
# usage: scripts/release_windows_check.sh WORK OLD-VERSION
set -uo pipefail
work=$1
old_version=$2
root=$(cd "$(dirname "$0")/.." && pwd)
offer=$work/server/windows
build=$work/windows-build
signer="Vaultmere Release Test"
failures=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}" >/dev/null 2>&1; then
    echo "ok: $1"
  else
    echo "FAIL: $1"
    failures=$((failures + 1))
  fi
}
signed() {  # signed FILE: the signature verifies and is the test certificate's
  osslsigncode verify -CAfile "$work/signer.pem" -in "$1" 2>&1 |
    grep -q "^[[:space:]]*Subject: /CN=$signer/"
}

# The offer and the signatures.
check "the Windows offer is the raised version" \
  test "$(sed -n 2p "$offer/update.ini")" = "$(sed -n 2p "$work/server/update.ini")"
size=$(stat -c %s "$offer/download/vaultmereVV.exe")
check "the Windows offer gives the installer's size" \
  test "$(sed -n 3p "$offer/update.ini")" = "size=$(((size + 1023) / 1024)) KB"
check "the password appears nowhere in the release's output" \
  bash -c '! grep -qF "$VM_CERTIFICATE_PASSWORD" "$1"' bash "$work/release.log"
check "the installer is signed" signed "$offer/download/vaultmereVV.exe"
shipped=0
while IFS= read -r -d '' file; do
  check "shipped ${file#"$build/setup-stage/"} is signed" signed "$file"
  shipped=$((shipped + 1))
done < <(find "$build/setup-stage" -type f \( -name '*.exe' -o -name '*.dll' \) \
           ! -name vaultmereSFX.exe ! -name bundleSFX.exe -print0 | sort -z)
# The stubs stay unsigned and end in the empty payload trailer.
for stub in vaultmereSFX.exe bundleSFX.exe; do
  check "shipped $stub is not signed" bash -c '! osslsigncode verify -in "$1" 2>/dev/null' \
    bash "$build/setup-stage/$stub"
  check "  and ends in four zero bytes" \
    test "$(tail -c 4 "$build/setup-stage/$stub" | od -An -tx1 | tr -d ' \n')" = 00000000
done
echo "  $shipped shipped programs and libraries signed, installer $size bytes"

printf 'not the password\n' >"$work/wrong-password"
refusal=$("$work/src/scripts/release.sh" --secret-key "$work/publisher.key" --build "$work/unused" \
  --out "$work/unused-out" --windows-certificate "$work/signer.p12" \
  --windows-password-file "$work/wrong-password" 2>&1)
check "a wrong password stops the release" test $? -ne 0
check "  with its cause, before anything is built" \
  bash -c '[[ $1 == *"a wrong password"* ]] && [ ! -e "$2" ]' bash "$refusal" "$work/unused-out"

# The update check of the release build under Wine.
cmake --build "$build/engine" --target vm_release_update_driver >/dev/null ||
  { echo "FAIL: the update check driver does not build"; exit 1; }
driver=$build/engine/bin/vm_release_update_driver.exe
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
wineserver -w
wineserver -p >/dev/null 2>&1
wine cmd /c exit >/dev/null 2>&1
# The program's data folder, where the update check puts the installer (made at start-up by the
# window, which the driver leaves out).
appdata=$(wine cmd /c echo %APPDATA% | tr -d '\r')
data=$(winepath -u "$appdata" 2>/dev/null)/Quillon\ Software/Vaultmere
mkdir -p "$data"
downloaded=$data/vaultmereVV.exe

check "the build trusts the certificate's signer" \
  test "$(wine "$driver" signer | tr -d '\r')" = "$signer"

# The server folder on loopback, and a copy of it whose installer was changed after signing.
cp -r "$work/server" "$work/tampered"
python3 - "$work/tampered/windows/download/vaultmereVV.exe" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[0x400] ^= 1
open(sys.argv[1], "wb").write(data)
PY
python3 - "$work" >"$work/port" <<'PY' &
import functools, http.server, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
handler = functools.partial(Quiet, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
http_server=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
base=http://127.0.0.1:$(cat "$work/port")
update_from() {  # update_from FOLDER: the update check with FOLDER/windows as its server
  wine reg add 'HKCU\Software\Quillon\Vaultmere' /v UpdateServer /t REG_SZ \
    /d "$base/$1/windows" /f >/dev/null 2>&1
  # Into a file: the installer it starts inherits its output under Wine, and a pipe would stay
  # open until the installer ends.
  wine "$driver" update "$old_version" >"$work/driver.out" 2>&1
  local status=$?
  tr -d '\r' <"$work/driver.out" >"$work/driver.log"
  sed 's/^/    /' "$work/driver.log"
  return $status
}

echo "  installed $old_version, the release's folder offered:"
update_from server
check "the update check started the installer" test $? -eq 0
new_version=$(sed -n 2p "$offer/update.ini" | cut -c9-)
check "  after offering $new_version" grep -qx "values $old_version $new_version $((\
  (size + 1023) / 1024)) KB" "$work/driver.log"
check "  and accepting its signature" grep -q "^verified " "$work/driver.log"
# The started installer, as Wine shows its command line: the program and nothing after it.
installer_running() {  # the command line of the installer running in this prefix, if any
  local pid
  for pid in $(pgrep -f 'vaultmereVV\.exe'); do
    # Wine pads the command line it shows with blanks.
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"
    then
      { tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | sed 's/[[:space:]]*$//'
      return 0
    fi
  done
  return 1
}
for _ in $(seq 100); do
  started=$(installer_running) && break
  sleep 0.1
done
echo "    running: $started"
check "  without arguments" bash -c '[[ $1 =~ vaultmereVV\.exe\"?$ ]]' bash "$started"
# The installer's pages, as a user goes through them: Enter installs into the folder offered,
# Enter again on the last page ends it.
window=$(timeout 30 xdotool search --sync --name "Vaultmere Setup" 2>/dev/null | head -1)
folder="$WINEPREFIX/drive_c/Program Files/Vaultmere"
if [ -n "$window" ]; then
  xdotool windowfocus --sync "$window" key Return
  for _ in $(seq 120); do
    installer_running >/dev/null || break
    [ ! -f "$folder/uninstall.exe" ] || xdotool key Return
    sleep 0.5
  done
fi
installer_running >/dev/null
ended=$?
check "the started installer installs as the user confirms its pages" \
  test "$ended" -ne 0 -a -f "$folder/vaultmere.exe"
for file in vaultmere.exe vaultmere-cli.exe x64/Vaultmere.dll x86/Vaultmere.dll uninstall.exe; do
  check "  installed $file is signed" signed "$folder/$file"
done
check "  the installed command line is the new version" \
  bash -c 'wine "$1/vaultmere-cli.exe" --version | grep -q "$2"' bash "$folder" "$new_version"

rm -f "$downloaded"
echo "  the installer changed after signing offered:"
update_from tampered
check "the changed installer is refused" test $? -eq 1
check "  for its signature" grep -q "^refused: " "$work/driver.log"
check "  and not kept" test ! -e "$downloaded"

kill "$http_server"
wineserver -k
echo "Windows release: $failures failure(s)"
[ "$failures" -eq 0 ]
