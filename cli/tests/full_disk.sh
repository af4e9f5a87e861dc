#!/usr/bin/env bash
# Every mode of encrypt and decrypt on a file system that is too full for its output: a clear
# message naming the cause, exit status 1, the originals intact and no partial file. Needs a
# small tmpfs, which only root may mount; elsewhere the test is skipped (status 77).
set -u
built=$(cd "$(dirname "$1")" && pwd)
. "$(dirname "$0")/check.bash"

full="$work/full"
mkdir -p "$full" "$work/tmp" "$work/home" "$work/src"
if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=1m vm-full-disk "$full" 2>/dev/null; then
  echo "skipped: mounting a small tmpfs needs root"
  exit 77
fi
trap 'umount "$full"; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export TMPDIR="$work/tmp" GIO_USE_VFS=local
cli="$built/$(basename "$1")"
printf 'secret\n' > "$work/pw"
run() { "$cli" --lang en "$@" --yes --password-file "$work/pw" </dev/null >"$work/out" 2>"$work/err"; }
listing() { (cd "$1" && find . -type f | sort | tr '\n' ' '); }
# The disk-full reason ends the warning, and the run fails.
expect_full() {
  check "$1: exit" 1 "$2"
  check "$1: says why" yes "$(grep -q 'No space left on device' "$work/err" && echo yes || echo no)"
}

head -c 600000 /dev/urandom > "$work/src/noise.bin"
sum=$(md5sum < "$work/src/noise.bin")

# Encrypting the original in place: its container does not fit beside it.
cp "$work/src/noise.bin" "$full/noise.bin"
run encrypt --mode originals "$full/noise.bin"
expect_full "encrypt originals" $?
check "encrypt originals: original intact" "$sum" "$(md5sum < "$full/noise.bin")"
check "encrypt originals: nothing else" "./noise.bin " "$(listing "$full")"
rm "$full/noise.bin"

# Copies and the archive program go to the full file system; the originals stay elsewhere.
head -c 700000 /dev/zero > "$full/filler"
run encrypt --mode copies --output-dir "$full/copies" "$work/src/noise.bin"
expect_full "encrypt copies" $?
run encrypt --mode archive --archive "$full/archive.run" "$work/src/noise.bin"
expect_full "encrypt archive" $?
check "encrypt: original intact" "$sum" "$(md5sum < "$work/src/noise.bin")"
check "encrypt: nothing partial" "./filler " "$(listing "$full")"
rm "$full/filler"

# Decrypting a container on the full file system, in place and as a copy.
run encrypt --mode copies --output-dir "$full" "$work/src/noise.bin"
check "container made" 0 $?
head -c 300000 /dev/zero > "$full/filler"
container_sum=$(md5sum < "$full/noise.bin.vma")
run decrypt --mode originals "$full/noise.bin.vma"
expect_full "decrypt originals" $?
run decrypt --mode copies --output-dir "$full/copies" "$full/noise.bin.vma"
expect_full "decrypt copies" $?
check "decrypt: container intact" "$container_sum" "$(md5sum < "$full/noise.bin.vma")"
check "decrypt: nothing partial" "./filler ./noise.bin.vma " "$(listing "$full")"

rm -f "$full/filler" "$full/noise.bin.vma"
rm -rf "$full/copies"

# Shredding on a full disk: the container fits, and then no room is left for anything but
# overwriting the original in place, which needs none.
head -c 300001 /dev/urandom > "$full/noise.bin"
sum=$(md5sum < "$full/noise.bin")
free=$(( $(stat -f -c '%a * %S' "$full") ))
head -c $(( free - 300001 - 40000 )) /dev/zero > "$full/filler"
run encrypt --mode originals "$full/noise.bin"
check "shred on a full disk: exit" 0 $?
check "shred on a full disk: quiet" "" "$(grep -v '^$' "$work/err")"
check "shred on a full disk: original shredded" "./filler ./noise.bin.vma " "$(listing "$full")"
"$cli" decode --force --password-file "$work/pw" "$full/noise.bin.vma" "$work/decoded" 2>/dev/null
check "shred on a full disk: container decodes" "$sum" "$(md5sum < "$work/decoded")"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all full-disk checks passed"
