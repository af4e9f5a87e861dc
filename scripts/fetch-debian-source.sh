#!/usr/bin/env bash
# Fetches and unpacks the Debian source package PACKAGE (optionally at VERSION) below the folder
# DEST and prints the path of the unpacked source tree. The machine's package lists stay as they
# were: the source entries are derived from the machine's own configured Debian sources and kept,
# with their lists and downloads, in a private apt folder (DEST/apt). A package already unpacked
# in DEST is not fetched again.
#
#   scripts/fetch-debian-source.sh PACKAGE DEST [VERSION]
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $(basename "$0") PACKAGE DEST [VERSION]" >&2
  exit 2
fi
package=$1
mkdir -p "$2"
dest=$(cd "$2" && pwd)
version=${3:-}
say() { echo "fetch-debian-source: $*" >&2; }

marker="$dest/$package${version:+=$version}.unpacked"
if [ -f "$marker" ] && [ -d "$(cat "$marker")" ]; then
  cat "$marker"
  exit 0
fi

apt_dir="$dest/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"

# One deb-src entry for every configured "deb" entry: the same URIs, suites, components and
# keyring, read from the deb822 files and the one-line list of the machine.
write_source_entries() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris != "") {
          print "Types: deb-src"; print "URIs: " uris; print "Suites: " suites
          print "Components: " components
          if (signed != "") print "Signed-By: " signed
          print ""
        }
        types = uris = suites = components = signed = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      { key = $1; sub(/:$/, "", key); value = $0; sub(/^[^:]*:[ \t]*/, "", value) }
      key == "Types" { types = value } key == "URIs" { uris = value }
      key == "Suites" { suites = value } key == "Components" { components = value }
      key == "Signed-By" { signed = value }
      END { flush() }' "$file"
  done > "$apt_dir/parts/derived.sources"
  local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list)
  for file in "${lists[@]}"; do
    [ -f "$file" ] && sed -n 's/^[ \t]*deb[ \t]/deb-src /p' "$file"
  done > "$apt_dir/sources.list"
  true
}
write_source_entries
if ! grep -q . "$apt_dir/parts/derived.sources" "$apt_dir/sources.list"; then
  say "no Debian package source is configured on this machine (/etc/apt/sources.list.d)"
  exit 1
fi

apt_options=(
  -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/parts"
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache"
  -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache=""
  -o Acquire::Languages=none
  -o APT::Sandbox::User=root
  -o DPkg::Lock::Timeout=600
)
# The lists are refreshed once a day at most.
stamp="$apt_dir/lists/updated"
if [ ! -f "$stamp" ] || [ -n "$(find "$stamp" -mmin +1440)" ]; then
  say "updating the private source lists in $apt_dir"
  apt-get "${apt_options[@]}" -q update >&2
  touch "$stamp"
fi

# The newest version first; should a download fail (a mirror may lack a suite's newest upload),
# the next older version known to the lists is tried.
if [ -n "$version" ]; then
  candidates=("$version")
else
  mapfile -t candidates < <(apt-cache "${apt_options[@]}" showsrc "$package" 2>/dev/null |
    awk -v p="$package" '/^Package: / { ours = ($2 == p) } ours && /^Version: / { print $2 }' |
    sort -u | sort -r -V)
  if [ ${#candidates[@]} -eq 0 ]; then
    say "no source package named $package in the configured Debian sources"
    exit 1
  fi
fi

work="$dest/.fetch-$package"
for candidate in "${candidates[@]}"; do
  rm -rf "$work"
  mkdir -p "$work"
  say "fetching $package $candidate"
  if (cd "$work" && apt-get "${apt_options[@]}" -q source "$package=$candidate" >&2); then
    tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    name=$(basename "$tree")
    rm -rf "${dest:?}/$name"
    mv "$tree" "$dest/$name"
    rm -rf "$work"
    echo "$dest/$name" > "$marker"
    echo "$dest/$name"
    exit 0
  fi
done
rm -rf "$work"
say "could not fetch any version of $package (tried: ${candidates[*]})"
exit 1
