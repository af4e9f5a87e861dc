#!/usr/bin/env bash
# The progress of encrypt and decrypt: on a terminal one updating line with the bytes done of
# the file's, the rate, the time left and the row in hand; not a byte of it when standard error
# is no terminal.
set -u
cli=$1
. "$(dirname "$0")/check.bash"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work"
mkdir -p "$HOME"
cd "$work" || exit 1
printf 'secret\n' >pw
head -c $((64 << 20)) /dev/urandom >big.bin

# Runs the command with standard error on a pseudo-terminal and prints what the terminal got.
on_terminal() {
  python3 - "$@" <<'PY'
import os, pty, subprocess, sys
main, side = pty.openpty()
child = subprocess.Popen(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=side)
os.close(side)
got = b""
while True:
    try:
        chunk = os.read(main, 65536)
    except OSError:
        break
    if not chunk:
        break
    got += chunk
child.wait()
sys.stdout.write(got.decode("utf-8", "replace").replace("\r", "\n"))
PY
}

on_terminal "$cli" --lang en --threads 1 encrypt --mode copies --output-dir enc --password-file pw \
  big.bin >terminal
last=$(grep 'of 64.0 MiB' terminal | tail -n 1)
check "the bytes of the file" yes "$(grep -q '64.0 MiB of 64.0 MiB' <<<"$last" && echo yes)"
check "a rate" yes "$(grep -q 'iB/s' terminal && echo yes)"
check "the time left" yes "$(grep -q 'left' terminal && echo yes)"
check "the row in hand" yes "$(grep -q 'file 1 of 1' <<<"$last" && echo yes)"
check "no share of a whole run" 0 "$(grep -c 'whole run' terminal)"

"$cli" --lang en --threads 1 decrypt --mode copies --output-dir dec --password-file pw \
  enc/big.bin.vma >out 2>err
check "decrypt without a terminal: exit" 0 $?
check "no progress without a terminal" "" "$(grep -E 'MiB|left|file 1 of' err)"
cmp -s big.bin dec/big.bin
check "round trip" 0 $?

exit $((failures > 0))
