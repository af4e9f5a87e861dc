#!/usr/bin/env bash
# Builds the release of the version named in CMakeLists.txt with the publisher's key built in,
# signs its Debian package and lays out the update server's folder.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: scripts/release.sh --secret-key FILE [--server URL] [--out DIR] [--build DIR]
                          [--windows-certificate FILE.p12 [--windows-password-file FILE]
                           [--timestamp URL] [--windows-build DIR]]

Builds the Debian package of the version in CMakeLists.txt (project(Vaultmere VERSION ...))
with the publisher's public key built in, signs it with tools/vaultmere-sign and writes the
update server's folder:

  DIR/update.ini                              the offer: version text and size in kilobytes
  DIR/download/vaultmere_VERSION_ARCH.deb     the package
  DIR/download/vaultmere_VERSION_ARCH.deb.sig its signature (64 bytes)

With --windows-certificate it also cross-builds the Windows programs and their installer
(scripts/build-windows.sh), signs every program and library they ship, the uninstaller and the
installer with that certificate, checks each signature, and adds the Windows offer. The
self-extracting stubs stay unsigned: the programs made of them carry data behind the stub that
no signature of the stub could cover.

  DIR/windows/update.ini                      the same offer, with the installer's size
  DIR/windows/download/vaultmereVV.exe        the signed installer

The Windows programs have URL/windows as their update server and the certificate's subject
common name as the publisher they trust. Both systems read "/update.ini" below their own
address, and each offer names its own download's size, which bounds the download: the two
offers stand in folders of their own, so either can be published or withdrawn alone.

Upload download/ and windows/download/ first and the two update.ini last, so no client is
offered a version before its files are there.

  --secret-key FILE  the publisher's secret key, made once with `vaultmere-sign keygen FILE`;
                     its public key is the one built into the program
  --server URL       the update server built into the program (HTTPS; default: the build's
                     VM_UPDATE_SERVER)
  --out DIR          the server folder to write (default: release/); replaced if it exists
  --build DIR        the build folder; made fresh when not given (build-release/), reused
                     when given
  --windows-certificate FILE.p12
                     the publisher's code-signing certificate with its private key (PKCS#12)
  --windows-password-file FILE
                     the file whose first line is the certificate's password; without it the
                     password is taken from the environment variable VM_CERTIFICATE_PASSWORD.
                     It is never given on a command line.
  --timestamp URL    a time-stamping server (RFC 3161) that countersigns each signature, so it
                     stays valid after the certificate expires; none when not given
  --windows-build DIR
                     the Windows build folder; made fresh when not given
                     (build-release-windows/), reused when given

Needs what scripts/install-deps.sh installs, and for Windows what
scripts/install-windows-deps.sh installs. Every part of the version must be a single digit:
the update check compares versions by their digits and names the package after them.
EOF
}

root=$(cd "$(dirname "$0")/.." && pwd)
secret_key="" server="" out=$root/release build=""
certificate="" password_file="" timestamp="" windows_build=""
while [ $# -gt 0 ]; do
  case $1 in
    --secret-key) secret_key=${2:?}; shift 2 ;;
    --server) server=${2:?}; shift 2 ;;
    --out) out=${2:?}; shift 2 ;;
    --build) build=${2:?}; shift 2 ;;
    --windows-certificate) certificate=${2:?}; shift 2 ;;
    --windows-password-file) password_file=${2:?}; shift 2 ;;
    --timestamp) timestamp=${2:?}; shift 2 ;;
    --windows-build) windows_build=${2:?}; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
fail() {
  echo "release.sh: $*" >&2
  exit 1
}
[ -n "$secret_key" ] || { usage >&2; exit 2; }
[ -r "$secret_key" ] || fail "cannot read the secret key $secret_key"
secret_key=$(realpath "$secret_key")
if [ -n "$certificate" ]; then
  for tool in osslsigncode makensis openssl x86_64-w64-mingw32-g++-posix; do
    command -v "$tool" >/dev/null ||
      fail "$tool not found (scripts/install-windows-deps.sh installs it)"
  done
  [ -r "$certificate" ] || fail "cannot read the certificate $certificate"
  certificate=$(realpath "$certificate")
  if [ -n "$password_file" ]; then
    [ -r "$password_file" ] || fail "cannot read the password file $password_file"
    export VM_SIGN_PASSWORD_FILE=$(realpath "$password_file")
    passin=file:$VM_SIGN_PASSWORD_FILE
  else
    [ -n "${VM_CERTIFICATE_PASSWORD+set}" ] ||
      fail "the certificate's password: give --windows-password-file or set VM_CERTIFICATE_PASSWORD"
    export VM_CERTIFICATE_PASSWORD
    passin=env:VM_CERTIFICATE_PASSWORD
  fi
  # The certificates in the file (older files need OpenSSL's legacy ciphers), and the subject
  # common name of the signing one: the publisher that the Windows programs will trust.
  read_certificates() {
    openssl pkcs12 -in "$certificate" -passin "$passin" -nokeys "$@" 2>/dev/null ||
      openssl pkcs12 -legacy -in "$certificate" -passin "$passin" -nokeys "$@" 2>/dev/null
  }
  signer_certificate=$(read_certificates -clcerts) ||
    fail "cannot read $certificate: a wrong password, or no PKCS#12 file"
  signer=$(openssl x509 -noout -subject -nameopt multiline,utf8,-esc_msb <<<"$signer_certificate" |
    sed -n 's/^ *commonName *= //p' | head -1)
  [ -n "$signer" ] || fail "the certificate in $certificate has no subject common name"
  [[ $signer != *[\\\"]* ]] || fail "the signer name '$signer' holds a quote or a backslash"
fi

if [ -z "$build" ]; then
  build=$root/build-release
  rm -rf "$build"
fi
mkdir -p "$build"
build=$(cd "$build" && pwd)
configure=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DVM_BUILD_TESTS=OFF -DVM_BUILD_BENCH=OFF)
[ -z "$server" ] || configure+=("-DVM_UPDATE_SERVER=$server")

# The signing tool first: the public key comes from the secret one, so the two always match.
cmake -S "$root" -B "$build" "${configure[@]}" >/dev/null
cmake --build "$build" --target vaultmere-sign >/dev/null
sign=$build/bin/vaultmere-sign
public_key=$("$sign" public-key "$secret_key")
cmake -S "$root" -B "$build" "${configure[@]}" "-DVM_UPDATE_PUBLIC_KEY=$public_key" >/dev/null
package=$("$root/scripts/package.sh" "$build" | tail -1)

# The version text the program shows and compares (4.3.0 reads 4.300), and the package's name
# that the update check derives from it.
version=$("$build/bin/vaultmere-cli" --version | awk '{ print $NF }')
[[ $version =~ ^[0-9]\.[0-9]{3}$ ]] ||
  fail "version $version: every part of the version must be a single digit"
dotted=${version:0:1}.${version:2:1}.${version:3:1}
[ "${version:4:1}" = 0 ] || dotted=$dotted.${version:4:1}
architecture=$(sed -n 's/^VM_PACKAGE_ARCHITECTURE:[A-Z]*=//p' "$build/CMakeCache.txt")
name=vaultmere_${dotted}_${architecture}.deb
[ "$(basename "$package")" = "$name" ] ||
  fail "the package is $(basename "$package"), but the update check asks for $name"

rm -rf "$out"
mkdir -p "$out/download"
cp "$package" "$out/download/$name"
"$sign" sign "$secret_key" "$out/download/$name" >/dev/null
"$sign" verify "$public_key" "$out/download/$name" >/dev/null ||
  fail "the signature of $name does not verify"
size=$(stat -c %s "$out/download/$name")
printf '[data full]\nversion=%s\nsize=%s KB\n' "$version" $(((size + 1023) / 1024)) \
  >"$out/update.ini"


if [ -n "$certificate" ]; then
  if [ -z "$windows_build" ]; then
    windows_build=$root/build-release-windows
    rm -rf "$windows_build"
  fi
  mkdir -p "$windows_build"
  windows_build=$(cd "$windows_build" && pwd)
  [ -n "$server" ] || server=$(sed -n 's/^VM_UPDATE_SERVER:STRING=//p' "$build/CMakeCache.txt")
  windows=(-DCMAKE_BUILD_TYPE=Release -DVM_BUILD_TESTS=OFF "-DVM_UPDATE_SERVER=${server%/}/windows"
           "-DVM_UPDATE_SIGNER_NAME=$signer")
  # A reused folder takes the options too; a new one gets them from scripts/build-windows.sh.
  if [ -f "$windows_build/engine/CMakeCache.txt" ]; then
    cmake -B "$windows_build/engine" "${windows[@]}" >/dev/null
  fi
  VM_SIGN_PROGRAMS=$root/scripts/sign-windows-programs.sh VM_SIGN_CERTIFICATE=$certificate \
    VM_SIGN_TIMESTAMP=$timestamp "$root/scripts/build-windows.sh" "$windows_build" \
    "${windows[@]}" >"$windows_build/build.log" 2>&1 ||
    fail "the Windows build failed; see $windows_build/build.log"
  setup=$windows_build/vaultmere-setup-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' \
    "$windows_build/engine/CMakeCache.txt").exe
  [ -f "$setup" ] || fail "the Windows build made no $(basename "$setup")"

  # Each signature verifies and is the certificate's. Its chain is Windows' to judge; here the
  # certificates of the file count as trusted besides the system's.
  trusted=$(mktemp)
  trap 'rm -f "$trusted"' EXIT
  { cat /etc/ssl/certs/ca-certificates.crt 2>/dev/null || true; read_certificates; } >"$trusted"
  while IFS= read -r -d '' file; do
    report=$(osslsigncode verify -CAfile "$trusted" -in "$file" 2>&1) ||
      fail "the signature of ${file#"$windows_build"/} does not verify: $(tail -3 <<<"$report")"
    subject=$(sed -n 's/^[[:space:]]*Subject: //p' <<<"$report" | head -1)
    [[ "$subject/" == *"/CN=$signer/"* ]] ||
      fail "${file#"$windows_build"/} is not signed by $signer"
  done < <(find "$windows_build/setup-stage" "$setup" -type f \( -name '*.exe' -o -name '*.dll' \) \
             ! -name vaultmereSFX.exe ! -name bundleSFX.exe -print0)

  mkdir -p "$out/windows/download"
  cp "$setup" "$out/windows/download/vaultmereVV.exe"
  size=$(stat -c %s "$setup")
  printf '[data full]\nversion=%s\nsize=%s KB\n' "$version" $(((size + 1023) / 1024)) \
    >"$out/windows/update.ini"
  echo "Windows programs signed by $signer"
fi

echo "release $version (public key $public_key) in $out:"
(cd "$out" && find . -type f | sort | sed 's|^\./|  |')
