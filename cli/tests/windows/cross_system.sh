#!/usr/bin/env bash
# The same containers on both systems: for a mixed corpus at levels 0, 1, 3 and 9 the Linux
# command line ($1) and the Windows one ($2, run by Wine) write byte-identical format-1
# containers from the same file and password, and each decodes the other's; format-2
# containers (random salts, so never identical) and non-ASCII passwords decode across both ways.
set -u
linux=$1
windows=$2
. "$(dirname "$0")/../check.bash"
win() { wine "$windows" "$@"; }
cd "$work" || exit 1

printf 'secret 42\n' > pw
# A password's bytes are those of the locale's character set (UTF-8 here, code page 1252 under
# Wine), so a non-ASCII one gives other containers on each system, which still decode across.
printf 'Kennwort \xc3\xa4\xc3\xb6\xc3\xbc\n' > umlauts
seq 1 200000 > text.txt                           # compressible, several chunks
head -c 700000 /dev/urandom > random.bin          # incompressible
head -c 600000 /dev/zero > zeros.bin              # extreme runs
: > empty.txt
printf 'x' > one.txt
printf 'a name beyond ASCII\n' > 'Größe ä €.txt'  # the names reach Windows as UTF-16 too
corpus=(text.txt random.bin zeros.bin empty.txt one.txt 'Größe ä €.txt')

for level in 0 1 3 9; do
  for file in "${corpus[@]}"; do
    "$linux" encode --level "$level" --password-file pw "$file" "l-$level-$file.vma"
    check "Linux encodes $file at level $level" 0 $?
    win encode --level "$level" --password-file pw "$file" "w-$level-$file.vma"
    check "Windows encodes $file at level $level" 0 $?
    cmp -s "l-$level-$file.vma" "w-$level-$file.vma"
    check "$file at level $level: the same bytes on both systems" 0 $?
    win decode --password-file pw "l-$level-$file.vma" "from-linux-$level-$file"
    cmp -s "$file" "from-linux-$level-$file"
    check "Windows decodes Linux's $file at level $level" 0 $?
    "$linux" decode --password-file pw "w-$level-$file.vma" "from-windows-$level-$file"
    cmp -s "$file" "from-windows-$level-$file"
    check "Linux decodes Windows' $file at level $level" 0 $?
  done
done

for format in 1 2; do
  for password in pw umlauts; do
    for file in text.txt random.bin empty.txt; do
      name="$format-$password-$file"
      "$linux" encode --format "$format" --password-file "$password" "$file" "l$name.vma"
      win encode --format "$format" --password-file "$password" "$file" "w$name.vma"
      win decode --password-file "$password" "l$name.vma" "from-linux$name"
      cmp -s "$file" "from-linux$name"
      check "Windows decodes Linux's format-$format $file ($password)" 0 $?
      "$linux" decode --password-file "$password" "w$name.vma" "from-windows$name"
      cmp -s "$file" "from-windows$name"
      check "Linux decodes Windows' format-$format $file ($password)" 0 $?
    done
  done
done

echo "cross-system: $failures mismatch(es)"
[ "$failures" -eq 0 ]
