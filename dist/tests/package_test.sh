#!/usr/bin/env bash
# scripts/package.sh on this build: the package holds the installation below /usr only, its
# maintainer scripts refresh the desktop's databases, and its Depends line names the package of
# every shared library that an installed program links.
# usage: package_test.sh SOURCE-DIR BUILD-DIR WITH-MAIN-PROGRAM(0|1)
set -u
source_dir=$1 build_dir=$2 with_main=$3
. "$source_dir/cli/tests/check.bash"

deb=$("$source_dir/scripts/package.sh" "$build_dir" 2>"$work/package.log" | tail -1)
if [ ! -f "$deb" ]; then
  cat "$work/package.log"
  echo "FAIL: no package made"
  exit 1
fi
field() { dpkg-deb --field "$deb" "$1"; }
check "package name" "vaultmere" "$(field Package)"
check "architecture" "$(dpkg --print-architecture)" "$(field Architecture)"

# Contents: only below /usr, with the program folder, the links, the desktop files.
dpkg-deb --contents "$deb" | awk '{ print $6 ($7 == "->" ? " -> " $8 : "") }' >"$work/contents"
check "nothing outside /usr" "" "$(grep -vE '^\./(usr/.*)?$' "$work/contents")"
expected="./usr/lib/vaultmere/vaultmere-cli ./usr/lib/vaultmere/vaultmereSFX.run
./usr/lib/vaultmere/bundleSFX.run ./usr/lib/vaultmere/lang/de.ini ./usr/lib/vaultmere/de.pdf
./usr/lib/vaultmere/en.pdf ./usr/share/mime/packages/vaultmere.xml
./usr/share/icons/hicolor/scalable/apps/vaultmere.svg ./usr/share/man/man1/vaultmere-cli.1.gz
./usr/share/doc/vaultmere/copyright
./usr/bin/vaultmere-cli -> ../lib/vaultmere/vaultmere-cli"
[ "$with_main" = 1 ] && expected="$expected ./usr/lib/vaultmere/vaultmere
./usr/share/applications/vaultmere.desktop ./usr/bin/vaultmere -> ../lib/vaultmere/vaultmere"
while read -r entry; do
  check "package holds $entry" "yes" "$(grep -qxF "$entry" "$work/contents" && echo yes || echo no)"
done < <(echo "$expected" | sed 's/ \(\.\/\)/\n\1/g')

# Maintainer scripts: executable shell scripts that refresh the three databases.
dpkg-deb --control "$deb" "$work/control"
for script in postinst postrm; do
  file=$work/control/$script
  check "$script is executable" "yes" "$([ -x "$file" ] && echo yes || echo no)"
  sh -n "$file"
  check "$script parses" 0 $?
  for tool in update-mime-database update-desktop-database gtk-update-icon-cache; do
    check "$script runs $tool" "yes" "$(grep -q "$tool " "$file" && echo yes || echo no)"
  done
done

# Depends: the package of each library that an installed program links itself (NEEDED), found
# where the loader finds it.
depends=$(field Depends)
# The package names of Depends, one a line, alternatives and versions dropped.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/:any//; s/ //g' | sed '/^$/d')
dpkg-deb --extract "$deb" "$work/x"
for program in "$work"/x/usr/lib/vaultmere/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  needed=$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
  ldd "$program" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }' |
    while read -r name path; do
      grep -qxF "$name" <<<"$needed" && echo "$path"
    done
done | sort -u >"$work/libraries"
check "programs link libraries" "yes" "$([ -s "$work/libraries" ] && echo yes || echo no)"
while read -r library; do
  real=$(realpath "$library")
  # With a merged /usr, dpkg may know the file under /lib rather than /usr/lib or the other way.
  owner=$(dpkg -S "$real" 2>/dev/null || dpkg -S "$library" 2>/dev/null ||
    dpkg -S "${real#/usr}" 2>/dev/null)
  owner=${owner%%:*}
  check "Depends names $owner (for $(basename "$library"))" "yes" \
    "$(grep -qxF -- "$owner" <<<"$depends_names" && echo yes || echo no)"
done <"$work/libraries"
# Every menu entry of the package (desktop file, file-manager menus) starts a program that the
# package holds: a bare name in usr/bin/, or a full path inside the package.
if [ "$with_main" = 1 ]; then
  while IFS= read -r -d '' entry; do
    program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry" | head -1)
    [ "${program#/}" = "$program" ] && program=/usr/bin/$program
    check "${entry#"$work/x"} starts a packaged program" "yes" \
      "$([ -e "$work/x$program" ] && echo yes || echo no)"
  done < <(find "$work/x/usr/share" \( -name '*.desktop' -o -name '*.nemo_action' \) -print0)
fi

# The GNOME Files module, where it is built, lies in the folder GNOME Files reads.
if module=$(grep -m1 '/libvaultmere-nautilus\.so$' "$work/contents"); then
  check "GNOME Files module folder" ".$(pkg-config --variable=extensiondir libnautilus-extension-4)" \
    "$(dirname "$module")"
fi

# Stripped for the package, the stubs still end in their empty payload trailer.
for stub in vaultmereSFX.run bundleSFX.run; do
  check "$stub ends in an empty trailer" "00000000" \
    "$(tail -c 4 "$work/x/usr/lib/vaultmere/$stub" | od -An -tx1 | tr -d ' \n')"
done
check "Depends has versions" "yes" "$(echo "$depends" | grep -q '(>= ' && echo yes || echo no)"

exit $((failures > 0))
