#!/usr/bin/env bash
# The option rules of encrypt: --archive and --output-dir choose their mode, an option of
# another mode is a usage error that touches nothing, and encrypting originals asks once on a
# terminal (refused without one unless --yes).
set -u
cli=$1
. "$(dirname "$0")/check.bash"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export TMPDIR="$work/tmp"
mkdir -p "$work/home" "$work/tmp" "$work/d"
printf 'pw\n' > "$work/pw"
printf 'one' > "$work/d/one.txt"
printf 'two' > "$work/d/two.txt"
run() { "$cli" --lang en encrypt --password-file "$work/pw" "$@" </dev/null; }
# The whole state of the work folder but the scratch files, one line.
state() { (cd "$work" && find d out arch -print 2>/dev/null | sort | tr '\n' ' '; cat d/*.txt); }
before=$(state)

while IFS='|' read -r name args; do
  eval "set -- $args"
  run "$@" >/dev/null 2>"$work/err"
  check "$name: exit" 2 $?
  check "$name: nothing touched" "$before" "$(state)"
done <<CASES
originals without terminal or --yes|"$work/d"
--sfx alone is originals too|--sfx "$work/d/one.txt"
--archive with --output-dir|--archive "$work/arch/a.run" --output-dir "$work/out" "$work/d"
--output-dir in originals mode|--mode originals --output-dir "$work/out" "$work/d"
--archive in copies mode|--mode copies --output-dir "$work/out" --archive "$work/arch/a.run" "$work/d"
--shred in copies mode|--output-dir "$work/out" --shred dod "$work/d"
--shred in archive mode|--archive "$work/arch/a.run" --shred dod "$work/d"
--sfx with an archive|--archive "$work/arch/a.run" --sfx "$work/d"
an unknown shredding level|--yes --shred fast "$work/d"
CASES
run "$work/d" 2>&1 | grep -q "give --yes to confirm"
check "the refusal says why" 0 $?

# The checks of the window's steps, with the window's words: usage errors, but paths that
# hold nothing to encrypt are an error of the run.
printf 'sealed' > "$work/old.vma"
while IFS='|' read -r name status message args; do
  eval "set -- $args"
  (cd "$work" && run "$@" >/dev/null 2>"$work/err")
  check "$name: exit" "$status" $?
  check "$name: the window's words" 1 "$(grep -c -F "$message" "$work/err")"
  check "$name: nothing touched" "$before" "$(state)"
  check "$name: no folder made" "" "$(cd "$work" && ls -d out* 2>/dev/null)"
done <<CASES
an output folder with wildcards|2|Please enter a valid output folder.|--output-dir 'out?*' "$work/d"
an empty output folder|2|Please enter a valid output folder.|--mode copies "$work/d"
an archive without the programs' suffix|2|ending in ".run"|--archive "$work/arch/a.RUN" "$work/d"
no path|2|Please add at least one file first.|--yes
no files in the paths|1|Please add at least one file first.|--yes "$work/old.vma"
CASES

# --archive alone is the archive mode, --output-dir alone the copy mode: the originals stay.
run --archive "$work/arch/a.run" "$work/d" >/dev/null 2>&1
check "--archive exit" 0 $?
check "--archive made the program" yes "$([ -x "$work/arch/a.run" ] && echo yes)"
run --output-dir "$work/out" "$work/d" >/dev/null 2>&1
check "--output-dir exit" 0 $?
check "--output-dir made copies" "one.txt.vma two.txt.vma " "$(ls "$work/out" | tr '\n' ' ')"
check "originals kept" onetwo "$(cat "$work/d/one.txt" "$work/d/two.txt")"

# On a terminal the question is asked once, with the number of files; no keeps everything.
if command -v script >/dev/null && script -qec true /dev/null </dev/null >/dev/null 2>&1; then
  ask() {
    printf '%s\n' "$1" | script -qec "'$cli' --lang en encrypt --password-file '$work/pw' '$work/d'" \
      /dev/null >"$work/screen" 2>&1
  }
  ask no
  check "answered no: exit" 1 $?
  check "answered no: asked once" 1 "$(grep -c '2 file(s) will be replaced' "$work/screen")"
  grep -q "type yes or no, then press Enter" "$work/screen"
  check "the question names what to type" 0 $?
  check "answered no: originals kept" onetwo "$(cat "$work/d/one.txt" "$work/d/two.txt")"
  ask yes
  check "answered yes: exit" 0 $?
  check "answered yes: encrypted" "one.txt.vma two.txt.vma " "$(ls "$work/d" | tr '\n' ' ')"
else
  echo "no pseudo-terminal here: the question on a terminal is not tried"
fi

exit $((failures > 0))
