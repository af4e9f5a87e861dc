#!/usr/bin/env bash
# Every exit status of vaultmere-cli in one table: 0 only when everything asked for was done,
# 1 a failure (a row that failed or was passed over, a path that cannot be read), 2 a usage
# error; probe as grep does (0 encrypted, 1 not, 2 an error). Each row also names the line that
# tells why, so that no failure is silent. Then the global options wherever they stand, help
# COMMAND, the questions without a terminal, and binary output to a terminal.
set -u
cli=$1
. "$(dirname "$0")/check.bash"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work"
mkdir -p "$HOME" "$work/tree/a" "$work/tree/b" "$work/empty"
cd "$work" || exit 1

printf 'secret\n' >pw
printf 'wrong\n' >bad
printf 'plain text' >plain.txt
printf 'short' >tiny.txt
head -c 4000 /dev/urandom >long.bin
printf 'one' >tree/a/one.txt
"$cli" encode --password-file pw plain.txt good.vma
"$cli" encode --no-password plain.txt open.vma
cp good.vma tree/b/two.txt.vma

# row EXPECTED-STATUS "WHAT STDERR SAYS (a grep pattern, or empty)" NAME -- ARGS...
row() {
  local expected=$1 says=$2 name=$3
  shift 4
  "$cli" --lang en "$@" </dev/null >out 2>err
  local status=$?
  check "$name: exit status" "$expected" "$status"
  if [ -n "$says" ]; then
    grep -qF -- "$says" err
    check "$name: says [$says]" 0 $?
  fi
}

row 0 "" "encode" -- encode --password-file pw plain.txt fresh.vma
row 0 "" "decode" -- decode --password-file pw good.vma fresh.txt
row 1 '"plain.txt" is not a Vaultmere container' "decode of a plain file" -- \
  decode --password-file pw plain.txt x1
row 1 '"tiny.txt" is not a Vaultmere container' "decode of a file shorter than a header" -- \
  decode --password-file pw tiny.txt x2
row 1 "Invalid password" "decode with a wrong password" -- decode --password-file bad good.vma x3
row 1 'Cannot open file "nowhere": No such file or directory' "decode of a missing file" -- \
  decode --password-file pw nowhere x4
row 1 "exists already" "decode onto an existing file" -- decode --password-file pw good.vma plain.txt
row 2 "expected SOURCE and DEST" "decode without DEST" -- decode --password-file pw good.vma

row 0 "" "probe of a container" -- probe good.vma
row 1 "" "probe of a plain file" -- probe plain.txt
row 1 "" "probe of an unencrypted container" -- probe open.vma
row 2 'Cannot open file "nowhere": No such file or directory' "probe of a missing file" -- \
  probe nowhere
row 2 "Is a directory" "probe of a folder" -- probe tree
row 2 "expected FILE" "probe without FILE" -- probe

row 0 "" "encrypt copies" -- encrypt --mode copies --output-dir c0 --password-file pw long.bin
row 1 '"nowhere" cannot be read: No such file or directory' "encrypt of a missing path" -- \
  encrypt --mode copies --output-dir c1 --password-file pw long.bin nowhere
row 1 "is passed over: it is already encrypted" "encrypt of a container only" -- \
  encrypt --mode copies --output-dir c2 --password-file pw good.vma
row 2 "unknown option --fast" "encrypt with an unknown option" -- \
  encrypt --fast --password-file pw long.bin
row 0 "" "decrypt copies" -- decrypt --mode copies --output-dir d0 --password-file pw good.vma
row 1 'is passed over: it is not an encrypted Vaultmere container' "decrypt of a plain file" -- \
  decrypt --mode copies --output-dir d1 --password-file pw plain.txt
row 1 'is passed over: it is not an encrypted Vaultmere container' \
  "decrypt of a container and a plain file" -- \
  decrypt --mode copies --output-dir d2 --password-file pw good.vma plain.txt
row 1 "The password may be wrong" "decrypt with a wrong password" -- \
  decrypt --mode copies --output-dir d3 --password-file bad good.vma
row 1 '"nowhere" cannot be read: No such file or directory' "decrypt of a missing path" -- \
  decrypt --mode copies --output-dir d4 --password-file pw nowhere
row 1 "Please add at least one Vaultmere file first." "decrypt of a folder without containers" -- \
  decrypt --mode copies --output-dir d5 --password-file pw empty
row 2 "Please add at least one Vaultmere file first." "decrypt without a path" -- decrypt --password-file pw
row 2 "--mode takes originals or copies" "decrypt with a wrong mode" -- \
  decrypt --mode sideways --password-file pw good.vma

row 2 'unknown command "nope"' "unknown command" -- nope
row 2 "usage:" "no command" --
row 0 "" "--help" -- --help
row 2 'unknown command "nope"' "help of an unknown command" -- help nope
row 2 "--threads needs a number" "--threads without a number" -- probe good.vma --threads x
if [ "$(id -u)" != 0 ]; then
  printf 'locked' >locked && chmod 000 locked
  row 2 'Cannot open file "locked": Permission denied' "probe of an unreadable file" -- probe locked
  row 1 'Permission denied' "encrypt of an unreadable file" -- \
    encrypt --mode copies --output-dir c3 --password-file pw locked
fi

# Rows that failed left nothing behind under a real name.
check "no output of failed decodes" "" "$(ls x1 x2 x3 x4 2>/dev/null)"
check "the passed-over plain file was not decrypted" "" "$(ls d1 2>/dev/null)"

# help COMMAND is COMMAND --help, in every language.
for lang in en de; do
  for command in encode decode probe shred encrypt decrypt; do
    check "help $command ($lang)" "$("$cli" --lang $lang "$command" --help)" \
      "$("$cli" help "$command" --lang $lang)"
  done
done

# The global options stand before or after the command alike.
for args in "--quiet probe good.vma" "probe --quiet good.vma" "probe good.vma --quiet"; do
  # shellcheck disable=SC2086
  said=$("$cli" $args 2>&1)
  check "[$args] prints nothing" "0:" "$?:$said"
done
"$cli" --lang en encrypt --mode copies --output-dir q --password-file pw long.bin --quiet >out 2>&1
check "encrypt --quiet after the paths prints nothing" "0 " "$? $(cat out)"
check "--lang after the command" 'vaultmere-cli: unbekannte Option --fast' \
  "$("$cli" probe --fast --lang de 2>&1 | head -n 1)"
check "--threads after the command" 0 "$("$cli" encode --no-password long.bin t.vma --threads 1; echo $?)"
# The value of a command's own option is never taken for a global option.
"$cli" --lang en encrypt --mode copies --output-dir --quiet --password-file pw long.bin >out 2>&1
check "--quiet as the value of --output-dir" "0 yes" "$? $([ -f ./--quiet/long.bin.vma ] && echo yes)"
check "... is not taken for the option" "yes" "$(grep -q 'Encrypted: 1 of 1' out && echo yes)"
"$cli" decode --password-file --lang good.vma x5 </dev/null >out 2>&1
check "--lang as the value of --password-file" 1 $?

# A question without a terminal reads as on a terminal (what to type, not what to click) and
# names the option that answers it.
"$cli" --lang en decrypt --mode copies --output-dir d0 --password-file pw good.vma </dev/null \
  >out 2>err
check "question without a terminal: exit" 1 $?
check "question without a terminal: no button words" 1 "$(grep -c 'Type ok to overwrite it,' err)"
check "question without a terminal: no Click" 0 "$(grep -c 'Click' err)"
check "question without a terminal: the answer" "(no terminal to ask: Cancel; give --yes to answer ok)" \
  "$(tail -n 1 err)"

# A container is not written to a terminal unless --force says so.
on_terminal() {  # runs the command with standard output on a pseudo-terminal; prints its status
  python3 - "$@" <<'PY'
import os, pty, subprocess, sys
main, side = pty.openpty()
status = subprocess.call(sys.argv[1:], stdout=side, stderr=open("err", "wb"), stdin=subprocess.DEVNULL)
os.close(side)
print(status)
PY
}
check "encode to a terminal refused" 1 "$(on_terminal "$cli" --lang en encode --no-password plain.txt -)"
check "... says why" "vaultmere-cli: the container would be written to the terminal; redirect standard output, or give --force" \
  "$(cat err)"
check "encode to a terminal with --force" 0 \
  "$(on_terminal "$cli" encode --force --no-password plain.txt -)"
"$cli" encode --no-password plain.txt - >piped.vma
check "encode to a file through standard output needs no --force" "0 1" "$? $("$cli" probe --quiet piped.vma; echo $?)"

exit $((failures > 0))
