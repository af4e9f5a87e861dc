#!/usr/bin/env bash
# Builds the release of the version named in CMakeLists.txt with the publisher's key built in,
# signs its Debian package and lays out the update server's folder.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: scripts/release.sh --secret-key FILE [--server URL] [--out DIR] [--build DIR]

Builds the Debian package of the version in CMakeLists.txt (project(Vaultmere VERSION ...))
with the publisher's public key built in, signs it with tools/vaultmere-sign and writes the
update server's folder:

  DIR/update.ini                              the offer: version text and size in kilobytes
  DIR/download/vaultmere_VERSION_ARCH.deb     the package
  DIR/download/vaultmere_VERSION_ARCH.deb.sig its signature (64 bytes)

Upload download/ first and update.ini last, so no client is offered a version before its files
are there.

  --secret-key FILE  the publisher's secret key, made once with `vaultmere-sign keygen FILE`;
                     its public key is the one built into the program
  --server URL       the update server built into the program (HTTPS; default: the build's
                     VM_UPDATE_SERVER)
  --out DIR          the server folder to write (default: release/); replaced if it exists
  --build DIR        the build folder; made fresh when not given (build-release/), reused
                     when given

Needs what scripts/install-deps.sh installs. Every part of the version must be a single digit:
the update check compares versions by their digits and names the package after them.
EOF
}

root=$(cd "$(dirname "$0")/.." && pwd)
secret_key="" server="" out=$root/release build=""
while [ $# -gt 0 ]; do
  case $1 in
    --secret-key) secret_key=${2:?}; shift 2 ;;
    --server) server=${2:?}; shift 2 ;;
    --out) out=${2:?}; shift 2 ;;
    --build) build=${2:?}; shift 2 ;;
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

echo "release $version (public key $public_key) in $out:"
(cd "$out" && find . -type f | sort | sed 's|^\./|  |')
