#!/usr/bin/env bash
# Stop signals during encode, decode, decrypt and shred: the run ends through its cancel path
# with the shell's status for the signal, leaves nothing unfinished and keeps what stood there.
set -u
set -m  # background jobs keep the default reaction to SIGINT
cli=$1
. "$(dirname "$0")/check.bash"

# Slow enough at level 9 on one thread to be stopped in the middle.
head -c 8000000 /dev/urandom > "$work/src"
"$cli" encode --level 9 --no-password "$work/src" "$work/src.vma" || exit 1
printf 'pw\n' > "$work/pw"

# The names in the folder, one line.
names() { (cd "$1" && ls -A | tr '\n' ' '); }

# stop SIGNAL FILE COMMAND...: runs the command in the background, sends the signal once the
# command has FILE open (its handlers are in place and the work has begun) and prints the exit
# status.
stop() {
  local signal=$1 watch=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err" &
  local pid=$!
  for _ in $(seq 200); do
    ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF -- "$watch" && break
    sleep 0.05
  done
  sleep 0.1
  kill -"$signal" "$pid"
  wait "$pid"
  echo $?
}

for signal in INT TERM HUP; do
  case $signal in INT) status=130 ;; TERM) status=143 ;; HUP) status=129 ;; esac
  printf keep > "$work/dest"
  check "encode $signal status" $status \
    "$(stop $signal "$work/src" "$cli" --threads 1 encode --force --level 9 --no-password "$work/src" "$work/dest")"
  check "encode $signal keeps the destination" keep "$(cat "$work/dest")"
  check "encode $signal says why" "vaultmere-cli: stopped by SIG$signal; no unfinished file was left behind" \
    "$(cat "$work/err")"
  check "decode $signal status" $status \
    "$(stop $signal "$work/src.vma" "$cli" --threads 1 decode --force --no-password "$work/src.vma" "$work/dest")"
  check "decode $signal keeps the destination" keep "$(cat "$work/dest")"
  check "nothing else left after $signal" "dest err out pw src src.vma " "$(names "$work")"
done

# decrypt in place: the container stays, no cut plain file appears.
mkdir "$work/tree"
"$cli" encode --level 9 --password-file "$work/pw" "$work/src" "$work/tree/f.vma"
cp "$work/tree/f.vma" "$work/sealed"
check "decrypt TERM status" 143 \
  "$(stop TERM "$work/tree/f.vma" "$cli" --threads 1 decrypt --yes --password-file "$work/pw" "$work/tree")"
check "decrypt TERM keeps the container only" "f.vma " "$(names "$work/tree")"
cmp -s "$work/sealed" "$work/tree/f.vma"
check "decrypt TERM container intact" 0 $?

# shred: the file in hand is finished, the next one is left intact under its name. The file in
# hand leaves its name for a private one as its overwriting begins.
head -c 16000000 /dev/urandom > "$work/tree/big"
printf second > "$work/tree/next"
check "shred TERM status" 143 \
  "$(stop TERM "$work/tree/.part-" "$cli" shred --level highest "$work/tree/big" "$work/tree/next")"
check "shred TERM finished the file in hand" "f.vma next " "$(names "$work/tree")"
check "shred TERM left the next intact" second "$(cat "$work/tree/next")"

exit $((failures > 0))
