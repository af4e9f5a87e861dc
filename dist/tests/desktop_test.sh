#!/usr/bin/env bash
# The installed MIME file and desktop file at work in a private XDG_DATA_HOME: the type of a
# container is recognised by its name and, renamed, by its first bytes; opening a .vma file
# starts the desktop file's program with the path (a stand-in found first on PATH records it).
# usage: desktop_test.sh SOURCE-DIR BUILD-DIR
set -u
source_dir=$1 build_dir=$2
. "$source_dir/dist/tests/install.bash"

install_into "$work/root"
usr=$work/root/usr
data=$XDG_DATA_HOME
mkdir -p "$data/mime/packages" "$data/applications"
cp "$usr/share/mime/packages/vaultmere.xml" "$data/mime/packages/"
# update-mime-database checks the file against the format and warns about anything wrong in it.
check "update-mime-database has no complaint" "" "$(update-mime-database "$data/mime" 2>&1)"
# The desktop file comes with the main program; without it the source's file stands in.
desktop=$usr/share/applications/vaultmere.desktop
[ -e "$desktop" ] || desktop=$source_dir/dist/vaultmere.desktop
cp "$desktop" "$data/applications/"
# What the package's maintainer scripts do for the system's folders.
update-desktop-database "$data/applications"
export XDG_DATA_DIRS=/usr/share XDG_CURRENT_DESKTOP=GNOME

printf 'secret\n' >"$work/pw"
printf 'quarterly figures\n' >"$work/figures.txt"
"$usr/bin/vaultmere-cli" encode --password-file "$work/pw" "$work/figures.txt" \
  "$work/figures.txt.vma" >/dev/null 2>&1
cp "$work/figures.txt.vma" "$work/Quartalszahlen"
printf 'just text\n' >"$work/notes"
while read -r name expected; do
  check "xdg-mime on $name" "$expected" "$(xdg-mime query filetype "$work/$name" 2>&1)"
done <<'CASES'
figures.txt.vma application/x-vaultmere
Quartalszahlen application/x-vaultmere
notes text/plain
CASES

# gio open: the default application of the type, from the desktop file, gets the path.
stand_in=$work/path/vaultmere
mkdir -p "$work/path"
cat >"$stand_in" <<STAND_IN
#!/bin/sh
printf '%s\n' "\$@" >"$work/started.tmp" && mv "$work/started.tmp" "$work/started"
STAND_IN
chmod +x "$stand_in"
check "default application" "vaultmere.desktop" \
  "$(xdg-mime query default application/x-vaultmere 2>&1)"
PATH="$work/path:$PATH" gio open "$work/figures.txt.vma"
check "gio open exit" 0 $?
for _ in $(seq 100); do
  [ -e "$work/started" ] && break
  sleep 0.1
done
check "program started with the path" "$work/figures.txt.vma" "$(cat "$work/started" 2>&1)"

exit $((failures > 0))
