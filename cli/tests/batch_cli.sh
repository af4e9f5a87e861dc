#!/usr/bin/env bash
# encrypt and decrypt through vaultmere-cli: the modes, confirmations with and without --yes,
# job files, the archive and self-extracting programs with stand-in stubs, opening a decrypted
# copy and shredding it after use, and the exit codes.
set -u
built=$(cd "$(dirname "$1")" && pwd)
. "$(dirname "$0")/check.bash"
exists() { [ -e "$1" ] && echo yes || echo no; }

# The program runs from a folder of its own, so that the stand-in stubs beside it are found.
mkdir -p "$work/bin" "$work/tmp" "$work/home"
cp "$built/$(basename "$1")" "$work/bin/vaultmere-cli"
cp -r "$built/lang" "$work/bin/lang"
cli="$work/bin/vaultmere-cli"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export TMPDIR="$work/tmp" GIO_USE_VFS=local
run() { "$cli" --lang en "$@" </dev/null; }

printf 'secret\n' > "$work/pw"
printf 'wrong\n' > "$work/bad"
mkdir -p "$work/d/sub" "$work/d/.cache"
printf 'alpha' > "$work/d/a.txt"
printf 'beta' > "$work/d/sub/b.txt"
printf 'hidden' > "$work/d/.dotfile"
printf 'cache' > "$work/d/.cache/c.txt"

# A folder argument encrypts its tree (hidden files too, dot-folders not entered) in place.
run encrypt --yes --password-file "$work/pw" "$work/d" >"$work/out" 2>"$work/err"
check "encrypt folder exit" 0 $?
check "plain files shredded" "no no no" \
  "$(exists "$work/d/a.txt") $(exists "$work/d/sub/b.txt") $(exists "$work/d/.dotfile")"
check "containers made" "yes yes yes" \
  "$(exists "$work/d/a.txt.vma") $(exists "$work/d/sub/b.txt.vma") $(exists "$work/d/.dotfile.vma")"
check "dot-folder left alone" "cache" "$(cat "$work/d/.cache/c.txt")"
check "summary" "Encrypted: 3 of 3 file(s)." "$(grep '^Encrypted:' "$work/out" | tail -1)"
check "final status" "Encryption is complete." "$(tail -1 "$work/out")"

# --no-verify leaves out the check of each new container, and nothing else.
printf 'unchecked' > "$work/nv.txt"
run encrypt --yes --password-file "$work/pw" --no-verify "$work/nv.txt" >/dev/null 2>&1
check "encrypt --no-verify exit" 0 $?
check "encrypt --no-verify shreds" "no yes" "$(exists "$work/nv.txt") $(exists "$work/nv.txt.vma")"

# Decrypting copies keeps the containers.
run decrypt --password-file "$work/pw" --mode copies --output-dir "$work/copies" "$work/d" \
  >"$work/out" 2>"$work/err"
check "decrypt copies exit" 0 $?
check "copies keep their folders" "alpha beta hidden" \
  "$(cat "$work/copies/a.txt") $(cat "$work/copies/sub/b.txt") $(cat "$work/copies/.dotfile")"
check "containers kept" "yes" "$(exists "$work/d/a.txt.vma")"
check "each step printed once" "1 1" \
  "$(grep -c '^Decrypting 3 file(s)\.\.\.$' "$work/out") $(grep -c '^Decrypted: 3 of 3' "$work/out")"

# An existing output asks; without a terminal that is Cancel and the run stops.
printf 'old copy' > "$work/copies/a.txt"
run decrypt --password-file "$work/pw" --mode copies --output-dir "$work/copies" \
  "$work/d/a.txt.vma" "$work/d/sub/b.txt.vma" >"$work/out" 2>"$work/err"
check "declined overwrite exit" 1 $?
check "old copy kept" "old copy" "$(cat "$work/copies/a.txt")"
check "stop summary" "The operation was cancelled." "$(tail -1 "$work/out")"
grep -q "The following file already exists:" "$work/err"
check "overwrite question shown" 0 $?
run decrypt --yes --password-file "$work/pw" --mode copies --output-dir "$work/copies" \
  "$work/d/a.txt.vma" >/dev/null 2>&1
check "--yes overwrites exit" 0 $?
check "--yes overwrites" "alpha" "$(cat "$work/copies/a.txt")"

# A wrong password: Cancel without a terminal stops; --yes goes on with the next row (rows run
# in folder order, so the wrong one in b/ comes first).
mkdir -p "$work/b"
printf 'other' > "$work/b/other.txt"
run encrypt --password-file "$work/bad" --mode copies --output-dir "$work/b" "$work/b/other.txt" \
  >/dev/null 2>&1
run decrypt --password-file "$work/pw" "$work/b/other.txt.vma" "$work/d/a.txt.vma" \
  >"$work/out" 2>"$work/err"
check "wrong password, cancel exit" 1 $?
check "wrong password, next row not reached" "yes" "$(exists "$work/d/a.txt.vma")"
run decrypt --yes --password-file "$work/pw" "$work/b/other.txt.vma" "$work/d/a.txt.vma" \
  >"$work/out" 2>"$work/err"
check "wrong password, --yes exit" 1 $?
check "wrong password, next row decrypted in place" "alpha no" \
  "$(cat "$work/d/a.txt") $(exists "$work/d/a.txt.vma")"
check "wrong password, container kept" "yes" "$(exists "$work/b/other.txt.vma")"

# A job saved by one run is run again by --job: rows and choices come from the file.
mkdir -p "$work/j"
printf 'job one' > "$work/j/one.txt"
printf 'job two' > "$work/j/two.txt"
run encrypt --password-file "$work/pw" --mode copies --output-dir "$work/jout" \
  --save-job "$work/task.vmf" "$work/j/one.txt" "$work/j/two.txt" >/dev/null 2>&1
check "save-job run exit" 0 $?
grep -q "^\[SETTINGS\]" "$work/task.vmf"
check "job file written" 0 $?
grep -q "secret" "$work/task.vmf"
check "no password in the job file" 1 $?
rm -rf "$work/jout"
run encrypt --password-file "$work/pw" --job "$work/task.vmf" >/dev/null 2>&1
check "--job exit" 0 $?
check "--job made the copies" "yes yes" \
  "$(exists "$work/jout/one.txt.vma") $(exists "$work/jout/two.txt.vma")"
check "--job kept the sources" "job one" "$(cat "$work/j/one.txt")"

# Self-decrypting programs and the archive, with stand-in stubs ending in four zero bytes.
mkdir -p "$work/s"
printf 'sfx me' > "$work/s/report.pdf"
run encrypt --yes --password-file "$work/pw" --sfx "$work/s/report.pdf" >/dev/null 2>"$work/err"
check "sfx without stub exit" 1 $?
check "without the stub nothing is touched" "yes no no" \
  "$(exists "$work/s/report.pdf") $(exists "$work/s/report.pdf.vma") $(exists "$work/s/report.pdf.run")"
check "the missing stub is named" "yes" \
  "$(grep -q "program file is missing" "$work/err" && grep -q "bin/vaultmereSFX.run" "$work/err" &&
     echo yes || echo no)"
# A program for Windows needs the Windows stub, and the other system's does not stand in.
printf 'stand-in single stub\0\0\0\0' > "$work/bin/vaultmereSFX.run"
run encrypt --yes --password-file "$work/pw" --sfx --sfx-target windows "$work/s/report.pdf" \
  >/dev/null 2>"$work/err"
check "sfx for windows without its stub" "1 yes" \
  "$? $(grep -q "vaultmereSFX.exe" "$work/err" && echo yes || echo no)"
printf 'stand-in windows stub\0\0\0\0' > "$work/bin/vaultmereSFX.exe"
run encrypt --yes --password-file "$work/pw" --sfx --sfx-target windows "$work/s/report.pdf" \
  >/dev/null 2>&1
check "sfx for windows" "0 yes no" \
  "$? $(exists "$work/s/report.pdf.exe") $(exists "$work/s/report.pdf.run")"
check "the windows program starts with its stub" "stand-in windows stub" \
  "$(head -c 21 "$work/s/report.pdf.exe")"
for bad in "--sfx-target macos --sfx:--sfx-target takes linux or windows" \
           "--sfx-target windows:--sfx-target goes with --sfx or --mode archive" \
           "--sfx-target windows --archive $work/x.run:ends in .exe"; do
  IFS=: read -r options says <<<"$bad"
  # shellcheck disable=SC2086
  run encrypt --yes --password-file "$work/pw" $options "$work/s/second.pdf" >/dev/null 2>"$work/err"
  check "usage error for $options" "2 yes" "$? $(grep -qF -- "$says" "$work/err" && echo yes || echo no)"
done
printf 'sfx again' > "$work/s/second.pdf"
run encrypt --yes --password-file "$work/pw" --sfx "$work/s/second.pdf" >/dev/null 2>&1
check "sfx exit" 0 $?
check "program replaces the container" "yes no no" \
  "$(exists "$work/s/second.pdf.run") $(exists "$work/s/second.pdf.vma") $(exists "$work/s/second.pdf")"
check "program is executable" "yes" "$([ -x "$work/s/second.pdf.run" ] && echo yes || echo no)"
payload_of "$work/s/second.pdf.run" "$work/s/payload.vma"
"$cli" decode --password-file "$work/pw" "$work/s/payload.vma" "$work/s/back" >/dev/null 2>&1
check "program payload decrypts" "sfx again" "$(cat "$work/s/back")"

mkdir -p "$work/a/x"
printf 'one' > "$work/a/x/1.txt"
printf 'two' > "$work/a/2.txt"
run encrypt --password-file "$work/pw" --mode archive --archive "$work/arch/backup.run" "$work/a" \
  >"$work/out" 2>"$work/err"
check "archive without stub exit" 1 $?
check "no archive, nor its folder, without stub" "no" "$(exists "$work/arch")"
grep -q "bundleSFX.run" "$work/err"
check "missing stub named" 0 $?
printf 'stand-in archive stub\0\0\0\0' > "$work/bin/bundleSFX.run"
run encrypt --password-file "$work/pw" --method bzip --mode archive \
  --archive "$work/arch/backup.run" "$work/a" >"$work/out" 2>"$work/err"
check "archive exit" 0 $?
payload_of "$work/arch/backup.run" "$work/arch/payload.vma"
"$cli" decode --password-file "$work/pw" "$work/arch/payload.vma" "$work/arch/inner.zip" \
  >/dev/null 2>&1
unzip -tq "$work/arch/inner.zip" >/dev/null 2>&1
check "archive ZIP tests clean" 0 $?
check "archive holds the path from the folder row on" "one" "$(unzip -p "$work/arch/inner.zip" "a/x/1.txt")"
check "no temporary files left" "" "$(ls -A "$work/tmp/vaultmere-$(id -u)")"
grep -q "^The archive holds" "$work/out"
check "archive summary" 0 $?

# Opening a decrypted copy with the default application and shredding it after use: a
# stand-in viewer registered for text files notes whether the copy was still there when it
# finished.
mkdir -p "$work/home/data/applications" "$work/home/config" "$work/v"
cat > "$work/bin/viewer.sh" <<'SH'
#!/bin/sh
cp "$1" "$1.seen"
sleep 0.5
[ -e "$1" ] && touch "$1.present-at-end"
SH
chmod +x "$work/bin/viewer.sh"
printf '[Desktop Entry]\nType=Application\nName=Viewer\nExec=%s %%f\nMimeType=text/plain;\n' \
  "$work/bin/viewer.sh" > "$work/home/data/applications/vmtest-viewer.desktop"
printf '[Default Applications]\ntext/plain=vmtest-viewer.desktop\n' > "$work/home/config/mimeapps.list"
printf 'read me once' > "$work/v/note.txt"
run encrypt --yes --password-file "$work/pw" "$work/v/note.txt" >/dev/null 2>&1
run decrypt --password-file "$work/pw" --mode copies --output-dir "$work/view" --open \
  --delete-after-access "$work/v/note.txt.vma" >"$work/out" 2>"$work/err"
check "open and shred exit" 0 $?
check "viewer saw the copy" "read me once" "$(cat "$work/view/note.txt.seen" 2>/dev/null)"
check "copy still there while the viewer ran" "yes" "$(exists "$work/view/note.txt.present-at-end")"
check "copy shredded afterwards" "no" "$(exists "$work/view/note.txt")"
check "container kept" "yes" "$(exists "$work/v/note.txt.vma")"
grep -q "Securely deleting the decrypted file" "$work/out"
check "shred status shown" 0 $?

# Usage errors.
run encrypt --password-file "$work/pw" --bogus "$work/a" >/dev/null 2>&1
check "unknown option" 2 $?
run encrypt --password-file "$work/pw" --mode copies "$work/a" >/dev/null 2>&1
check "copies without folder" 2 $?
run encrypt --password-file "$work/pw" --mode archive --archive "$work/x.zip" "$work/a" >/dev/null 2>&1
check "archive name without .run" 2 $?
run encrypt --password-file "$work/pw" "$work/missing" >/dev/null 2>&1
check "missing path is an error, not a usage error" 1 $?
run encrypt --no-password "$work/a" >/dev/null 2>&1
check "empty password" 2 $?
run encrypt --password-file "$work/pw" --method lzma "$work/a" >/dev/null 2>&1
check "unknown method" 2 $?
run decrypt --password-file "$work/pw" --delete-after-access --open "$work/d" >/dev/null 2>&1
check "delete after access in place" 2 $?

exit $((failures > 0))
