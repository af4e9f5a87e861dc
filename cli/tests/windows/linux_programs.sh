#!/usr/bin/env bash
# Self-extracting programs for Linux made on Windows: the Windows command line ($1, run by Wine,
# with the Linux stubs beside it as installed) makes a single-file program and an archive
# program with --sfx-target linux, and each, run here in the terminal, gives back the files.
# Without the Linux stubs beside it the command line stops before any work and names the
# missing one.
set -u
windows=$1
. "$(dirname "$0")/../check.bash"
cd "$work" || exit 1

printf 'secret 42\n' > pw
printf 'made on Windows for Linux\n' > plain.txt
mkdir -p tree/sub
printf 'one\n' > tree/a.txt
printf 'two\n' > tree/sub/b.txt

wine "$windows" --quiet encrypt --mode copies --output-dir made --sfx --sfx-target linux --yes \
  --password-file pw plain.txt
check "the single-file program for Linux is made" 0 $?
wine "$windows" --quiet encrypt --mode archive --archive made/bundle.run --yes --password-file pw \
  tree
check "the archive program for Linux is made" 0 $?
# A downloaded program is made executable by its recipient.
chmod +x made/plain.txt.run made/bundle.run
made/plain.txt.run --password-stdin --output single < pw >/dev/null
check "the single-file program decrypts on Linux" 0 $?
check "... into its file" "made on Windows for Linux" "$(cat single/plain.txt 2>/dev/null)"
made/bundle.run --password-stdin --output archive < pw >/dev/null
check "the archive program extracts on Linux" 0 $?
check "... every file" "one two" "$(cat archive/tree/a.txt archive/tree/sub/b.txt 2>/dev/null | xargs)"

# The command line alone, without the Linux stubs.
mkdir bare
cp -p "$windows" bare/
cp -rp "$(dirname "$windows")/lang" bare/
for mode in copies archive; do
  if [ "$mode" = copies ]; then
    wine bare/vaultmere-cli.exe --quiet encrypt --mode copies --output-dir none --sfx \
      --sfx-target linux --yes --password-file pw plain.txt 2> said
    status=$?
    stub=vaultmereSFX.run
  else
    wine bare/vaultmere-cli.exe --quiet encrypt --mode archive --archive none/bundle.run --yes \
      --password-file pw tree 2> said
    status=$?
    stub=bundleSFX.run
  fi
  check "without $stub the $mode run fails" yes "$([ "$status" -ne 0 ] && echo yes || echo no)"
  check "... and names the missing stub" yes "$(grep -q "$stub" said && echo yes || echo no)"
  check "... having made nothing" no "$([ -e none ] && echo yes || echo no)"
done

echo "Linux programs made on Windows: $failures mismatch(es)"
[ "$failures" -eq 0 ]
