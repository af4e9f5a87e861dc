#!/usr/bin/env bash
# encode, decode and probe through vaultmere-cli: exit codes, messages and round trips.
set -u
cli=$1
. "$(dirname "$0")/check.bash"

head -c 700000 /dev/urandom > "$work/plain.bin"
printf 'right\nignored second line\n' > "$work/pw"
printf 'wrong\n' > "$work/bad"

"$cli" encode --level 9 --password-file "$work/pw" "$work/plain.bin" "$work/c.vma"
check "encode exit" 0 $?
"$cli" probe "$work/c.vma" >"$work/out"
check "probe exit" 0 $?
check "probe text" encrypted "$(cat "$work/out")"
"$cli" probe "$work/plain.bin" >"$work/out"
check "probe plain exit" 1 $?
check "probe plain text" "not encrypted" "$(cat "$work/out")"

printf 'right\n' | "$cli" decode --password-stdin "$work/c.vma" "$work/back.bin"
check "decode exit" 0 $?
cmp -s "$work/plain.bin" "$work/back.bin"
check "round trip" 0 $?

# An existing DEST is replaced only with --force (no terminal here to ask).
"$cli" --lang en decode --password-file "$work/pw" "$work/c.vma" "$work/back.bin" 2>"$work/err"
check "existing DEST refused" 1 $?
check "refusal says why" \
  "vaultmere-cli: \"$work/back.bin\" exists already; give --force to replace it" "$(cat "$work/err")"
printf 'mine' > "$work/kept"
"$cli" encode --no-password "$work/plain.bin" "$work/kept" 2>/dev/null
check "existing container DEST refused" "1 mine" "$? $(cat "$work/kept")"

"$cli" decode --force --password-file "$work/bad" "$work/c.vma" "$work/back.bin" 2>"$work/err"
check "wrong password exit" 1 $?
check "wrong password message" \
  "vaultmere-cli: Cannot decrypt file \"$work/c.vma\". Invalid password." "$(cat "$work/err")"
cmp -s "$work/plain.bin" "$work/back.bin"
check "destination kept after wrong password" 0 $?

"$cli" decode --no-password "$work/c.vma" "$work/x" 2>"$work/err"
check "missing password message" \
  "vaultmere-cli: Cannot decrypt file \"$work/c.vma\". Please specify password." "$(cat "$work/err")"

"$cli" encode --no-password "$work/plain.bin" "$work/open.vma" && \
  "$cli" decode --no-password "$work/open.vma" "$work/open.out"
check "no-password round trip" 0 $?
"$cli" probe "$work/open.vma" >/dev/null
check "probe of open container" 1 $?

"$cli" encode --level 12 --no-password "$work/plain.bin" "$work/y" 2>/dev/null
check "bad level is a usage error" 2 $?
"$cli" encode --no-password "$work/plain.bin" 2>/dev/null
check "missing DEST is a usage error" 2 $?
"$cli" decode "$work/c.vma" "$work/z" </dev/null 2>/dev/null
check "no password source without a terminal" 1 $?
: > "$work/empty"
"$cli" encode --password-file "$work/empty" "$work/plain.bin" "$work/e.vma" 2>/dev/null
check "an empty password file does not mean no encryption" 1 $?
test -e "$work/e.vma"
check "nothing written for an empty password" 1 $?
"$cli" --help >/dev/null
check "help" 0 $?
check "version" "vaultmere-cli 4." "$("$cli" --version | cut -c1-16)"

# "-" is standard input as SOURCE and standard output as DEST: a container read from a pipe is
# the container of the file, and a cut one leaves no output file.
cat "$work/plain.bin" | "$cli" encode --level 9 --password-file "$work/pw" - "$work/piped.vma"
check "encode from standard input" 0 $?
cmp -s "$work/piped.vma" "$work/c.vma"
check "same container as from the file" 0 $?
"$cli" encode --password-file "$work/pw" "$work/plain.bin" - | "$cli" decode --password-file "$work/pw" - - |
  cmp -s - "$work/plain.bin"
check "pipe round trip" 0 $?
head -c 100000 "$work/c.vma" | "$cli" decode --password-file "$work/pw" - "$work/cut.out" 2>/dev/null
check "a cut container from a pipe fails" "1 no" "$? $([ -e "$work/cut.out" ] && echo yes || echo no)"

# "--" ends the options: a file whose name starts with a dash. --quiet prints nothing.
cp "$work/plain.bin" "$work/-dash"
(cd "$work" && "$cli" encode --quiet --no-password -- -dash -dash.vma >out 2>&1)
check "-- and --quiet" "0 " "$? $(cat "$work/out")"
(cd "$work" && "$cli" probe -- -dash.vma >/dev/null)
check "probe after --" 1 $?

# --threads N and the Threads setting choose the workers; the container is the same for every N.
"$cli" --threads 1 encode --level 2 --password-file "$work/pw" "$work/plain.bin" "$work/t1.vma"
check "--threads 1 exit" 0 $?
"$cli" --threads=5 encode --level 2 --password-file "$work/pw" "$work/plain.bin" "$work/t5.vma"
cmp -s "$work/t1.vma" "$work/t5.vma"
check "same container with 1 and 5 threads" 0 $?
mkdir -p "$work/config/Quillon"
printf '[Software\\Quillon\\Vaultmere]\nThreads=3\n' >"$work/config/Quillon/Vaultmere.ini"
XDG_CONFIG_HOME="$work/config" "$cli" decode --password-file "$work/pw" "$work/t5.vma" "$work/t.out"
cmp -s "$work/plain.bin" "$work/t.out"
check "decode with the Threads setting" 0 $?
for bad in "--threads" "--threads x" "--threads -1" "--threads 65"; do
  # shellcheck disable=SC2086
  "$cli" $bad probe "$work/t1.vma" >/dev/null 2>"$work/err"
  check "$bad is a usage error" 2 $?
done

exit $((failures > 0))
