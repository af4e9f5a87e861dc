#!/usr/bin/env bash
# shred through vaultmere-cli: files go, refusals leave everything as it was, exit codes.
set -u
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/check.bash"

# Every level removes its files; nothing is printed when standard error is no terminal.
# dod and gutmann are the names encrypt --shred knows from the settings, for higher and highest.
for level in lowest lower normal higher highest dod gutmann; do
  mkdir "$work/$level"
  head -c 10000 /dev/urandom > "$work/$level/one.bin"
  : > "$work/$level/empty"
  "$cli" shred --level "$level" "$work/$level/one.bin" "$work/$level/empty" 2>"$work/err"
  check "$level exit" 0 $?
  check "$level folder left empty" "" "$(ls -A "$work/$level")"
  check "$level quiet" "" "$(cat "$work/err")"
done

# A missing file and a link are reported; the files around them are still shredded.
mkdir "$work/mixed"
printf 'keep' > "$work/target"
ln -s "$work/target" "$work/mixed/link"
printf 'a' > "$work/mixed/a"
printf 'b' > "$work/mixed/b"
"$cli" --lang en shred "$work/mixed/a" "$work/mixed/missing" "$work/mixed/link" "$work/mixed/b" \
  2>"$work/err"
check "mixed exit" 1 $?
check "mixed messages" \
  "vaultmere-cli: cannot shred \"$work/mixed/missing\": no such file
vaultmere-cli: cannot shred \"$work/mixed/link\": is a symbolic link, which is never followed" \
  "$(cat "$work/err")"
check "only the link is left" "link" "$(ls -A "$work/mixed")"
check "link target untouched" "keep" "$(cat "$work/target")"
check "link still points at it" "$work/target" "$(readlink "$work/mixed/link")"

# A folder is refused with the system's message.
mkdir "$work/folder"
"$cli" --lang en shred "$work/folder" 2>"$work/err"
check "folder exit" 1 $?
check "folder message" "vaultmere-cli: cannot shred \"$work/folder\": Is a directory" \
  "$(cat "$work/err")"

# A file with a second name is refused unless --force, which overwrites the shared data and
# removes only the name given.
mkdir "$work/links"
printf 'shared' > "$work/links/one"
ln "$work/links/one" "$work/links/two"
"$cli" --lang en shred "$work/links/one" 2>"$work/err"
check "hard link exit" 1 $?
check "hard link message" "vaultmere-cli: cannot shred \"$work/links/one\": has other hard links, \
which share its data; it is not overwritten, as that would destroy them too (give --force to \
overwrite the data of every name and remove this one)" "$(cat "$work/err")"
check "hard link data kept" "shared shared" "$(cat "$work/links/one") $(cat "$work/links/two")"
"$cli" shred --force "$work/links/one"
check "forced exit" 0 $?
check "forced: only the other name is left, emptied" "two:" "$(ls -A "$work/links"):$(cat "$work/links/two")"

# Usage errors touch nothing.
printf 'x' > "$work/x"
for args in "--level bogus $work/x" "--level" "--fast $work/x" ""; do
  # shellcheck disable=SC2086
  "$cli" shred $args 2>/dev/null
  check "usage error exit for [$args]" 2 $?
done
check "usage errors left the file" "x" "$(cat "$work/x")"

# "--" ends the options, so a file may start with a dash.
printf 'd' > "$work/-dash"
(cd "$work" && "$cli" shred -- -dash x)
check "dash file exit" 0 $?
check "dash file gone" "" "$(ls -A "$work" | grep -e '^-dash$' -e '^x$')"

# On a terminal the bar shows the pass and the per-mille figure.
# Only where a pseudo-terminal can be had (containers may have none).
if command -v script >/dev/null && script -qec true /dev/null </dev/null >/dev/null 2>&1; then
  head -c 100000 /dev/urandom > "$work/bar.bin"
  script -qec "'$cli' --lang en shred --level lower '$work/bar.bin'" /dev/null </dev/null \
    | tr '\r' '\n' >"$work/bar"
  check "bar end" 1 "$(grep -c '100.0%  pass 3 of 3  1000/1000' "$work/bar")"
  check "bar file gone" "no" "$([ -e "$work/bar.bin" ] && echo yes || echo no)"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all shred checks passed"
