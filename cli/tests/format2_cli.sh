#!/usr/bin/env bash
# The authenticated container format through vaultmere-cli: written only on request, read by
# decode, probe and decrypt, and every damage refused with exit 1 and no output.
set -u
cli=$1
. "$(dirname "$0")/check.bash"

magic() { head -c 4 "$1" | od -An -tx1 | tr -d ' \n'; }

head -c 1200000 /dev/urandom > "$work/plain.bin"  # three chunks at level 1
printf 'right\n' > "$work/pw"
printf 'wrong\n' > "$work/bad"

"$cli" encode --password-file "$work/pw" "$work/plain.bin" "$work/one.vma"
check "the default stays format 1" 45484653 "$(magic "$work/one.vma")"

"$cli" encode --format 2 --password-file "$work/pw" "$work/plain.bin" "$work/c.vma"
check "encode exit" 0 $?
check "format 2 magic" 89564d41 "$(magic "$work/c.vma")"
"$cli" probe "$work/c.vma" >"$work/out"
check "probe" "0 encrypted" "$? $(cat "$work/out")"
"$cli" decode --password-file "$work/pw" "$work/c.vma" "$work/back.bin"
check "decode exit" 0 $?
cmp -s "$work/plain.bin" "$work/back.bin"
check "round trip" 0 $?

# Each refusal: exit 1, the message, and no output file.
refused() {  # NAME CONTAINER PASSWORD-FILE EXPECTED-MESSAGE-END
  rm -f "$work/refused.out"
  "$cli" decode --password-file "$3" "$2" "$work/refused.out" 2>"$work/err"
  check "$1: exit" 1 $?
  case "$(cat "$work/err")" in
    *"$4") ;;
    *) check "$1: message" "...$4" "$(cat "$work/err")" ;;
  esac
  test -e "$work/refused.out"
  check "$1: no output" 1 $?
}
refused "wrong password" "$work/c.vma" "$work/bad" "Invalid password."

size=$(stat -c %s "$work/c.vma")
cp "$work/c.vma" "$work/flipped.vma"
printf '\x55' | dd of="$work/flipped.vma" bs=1 seek=$((size / 2)) conv=notrunc status=none
refused "a changed byte" "$work/flipped.vma" "$work/pw" "The file is damaged, incomplete or was changed."
head -c $((size - 1)) "$work/c.vma" > "$work/cut.vma"
refused "a cut file" "$work/cut.vma" "$work/pw" "The file is damaged, incomplete or was changed."
# The first record's length field follows the 104-byte header: cut after the first chunk.
first=$(od -An -tu4 -j 104 -N 4 "$work/c.vma" | tr -d ' ')
head -c $((104 + 4 + first)) "$work/c.vma" > "$work/boundary.vma"
refused "a cut at a chunk boundary" "$work/boundary.vma" "$work/pw" \
  "The file is damaged, incomplete or was changed."

# Through pipes, with the length unknown at both ends.
cat "$work/plain.bin" | "$cli" encode --quiet --format 2 --password-file "$work/pw" - - \
  > "$work/piped.vma"
check "encode from a pipe" "0 89564d41" "$? $(magic "$work/piped.vma")"
cat "$work/piped.vma" | "$cli" decode --quiet --password-file "$work/pw" - - > "$work/piped.out"
check "decode from a pipe" 0 $?
cmp -s "$work/plain.bin" "$work/piped.out"
check "pipe round trip" 0 $?
head -c $((104 + 4 + first)) "$work/piped.vma" |
  "$cli" decode --quiet --password-file "$work/pw" - "$work/refused.out" 2>"$work/err"
check "a cut container from a pipe: exit" 1 $?
test -e "$work/refused.out"
check "a cut container from a pipe: no output" 1 $?
: > "$work/empty"
"$cli" encode --quiet --format 2 --password-file "$work/pw" - "$work/empty.vma" < "$work/empty"
"$cli" decode --quiet --password-file "$work/pw" "$work/empty.vma" - > "$work/empty.out"
check "an empty file through format 2" "0 0" "$? $(stat -c %s "$work/empty.out")"

"$cli" encode --format 3 --password-file "$work/pw" "$work/plain.bin" "$work/x.vma" 2>/dev/null
check "an unknown format is a usage error" 2 $?
"$cli" encode --format 2 --no-password "$work/plain.bin" "$work/x.vma" 2>/dev/null
check "format 2 without a password is a usage error" 2 $?
test -e "$work/x.vma"
check "nothing written on usage errors" 1 $?

mkdir "$work/docs" "$work/copies"
printf 'batch content\n' > "$work/docs/a.txt"
"$cli" encrypt --mode copies --output-dir "$work/copies" --format 2 --password-file "$work/pw" \
  "$work/docs" >/dev/null
check "encrypt exit" 0 $?
check "encrypt writes format 2" 89564d41 "$(magic "$work/copies/a.txt.vma")"
"$cli" decrypt --mode copies --output-dir "$work/back" --password-file "$work/pw" \
  "$work/copies/a.txt.vma" >/dev/null
check "decrypt exit" 0 $?
check "decrypt round trip" "batch content" "$(cat "$work/back/a.txt")"

exit $((failures > 0))
