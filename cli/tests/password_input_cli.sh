#!/usr/bin/env bash
# Password input: --password-stdin takes exactly its line and leaves the data after it whole; a
# password file or stream is read up to its first line break and at most 4096 bytes; a stop
# signal ends the wait for a password like every other step.
set -u
set -m  # background jobs keep the default reaction to SIGINT
cli=$1
. "$(dirname "$0")/check.bash"

head -c 300000 /dev/urandom > "$work/data"
sum=$(md5sum < "$work/data")
decoded() {
  rm -f "$work/back"
  printf '%s\n' "$1" > "$work/pwfile"
  "$cli" decode --password-file "$work/pwfile" "$work/data.vma" "$work/back" 2>/dev/null &&
    md5sum < "$work/back"
}

# The password line and then the data, on one stream: LF, and CR LF.
for ending in '\n' '\r\n'; do
  (printf "pw$ending"; cat "$work/data") |
    "$cli" encode --force --password-stdin - "$work/data.vma" 2>"$work/err"
  check "stdin line ending $ending: exit" 0 $?
  check "stdin line ending $ending: the data whole" "$sum" "$(decoded pw)"
done

# A password file: its first line, whatever follows; up to 4096 bytes.
run_file() { "$cli" --lang en encode --force --password-file "$1" "$work/data" "$work/data.vma" \
  2>"$work/err"; }
printf 'pw\r\nsecond line\n' > "$work/pw"
run_file "$work/pw"
check "file with CR LF: exit" 0 $?
check "file with CR LF: the first line is the password" "$sum" "$(decoded pw)"
long=$(head -c 4096 /dev/zero | tr '\0' 'k')
printf '%s' "$long" > "$work/pw"
run_file "$work/pw"
check "4096 bytes: exit" 0 $?
check "4096 bytes: the password" "$sum" "$(decoded "$long")"
too_long="vaultmere-cli: the password is longer than 4096 bytes: a password file and --password-stdin are read up to their first line break"
for source in "$work/pw" /dev/zero; do
  [ "$source" = /dev/zero ] || printf 'k' >> "$work/pw"
  rm -f "$work/data.vma"
  timeout 20 "$cli" --lang en encode --password-file "$source" "$work/data" "$work/data.vma" \
    2>"$work/err"
  check "too long from $source: exit" 1 $?
  check "too long from $source: says why" "$too_long" "$(cat "$work/err")"
  check "too long from $source: no container" no "$([ -e "$work/data.vma" ] && echo yes || echo no)"
done
(printf '%s' "$long"; printf 'k\n') | timeout 20 "$cli" --lang en encode --password-stdin \
  "$work/data" "$work/data.vma" 2>"$work/err"
check "too long on stdin: exit" 1 $?
check "too long on stdin: says why" "$too_long" "$(cat "$work/err")"

# A stop signal while the password is awaited: from a named pipe nobody writes to, and from a
# standard input that stays open and silent.
mkfifo "$work/fifo"
waiting() {  # waiting SIGNAL COMMAND...: the exit status once SIGNAL came after a moment
  local signal=$1
  shift
  "$@" >/dev/null 2>"$work/err" &
  local pid=$!
  sleep 0.5
  kill -"$signal" "$pid"
  local status
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid"
    echo hung
    return
  fi
  wait "$pid"
  echo $?
}
for signal in INT TERM HUP; do
  case $signal in INT) status=130 ;; TERM) status=143 ;; HUP) status=129 ;; esac
  check "named pipe, $signal" $status \
    "$(waiting $signal "$cli" --lang en encode --force --password-file "$work/fifo" "$work/data" "$work/out.vma")"
  check "named pipe, $signal: says why" "vaultmere-cli: stopped by SIG$signal; no unfinished file was left behind" \
    "$(cat "$work/err")"
  # A writer that keeps the pipe open and sends nothing.
  silent_writer() { "$@" & sleep 0.2; exec 3>"$work/fifo"; wait; exec 3>&-; }
  check "named pipe with a silent writer, $signal" $status \
    "$(silent_writer waiting $signal "$cli" encode --force --password-file "$work/fifo" "$work/data" "$work/out.vma")"
  check "silent stdin, $signal" $status \
    "$(silent_writer waiting $signal bash -c "exec \"$cli\" encode --force --password-stdin \"$work/data\" \"$work/out.vma\" < \"$work/fifo\"")"
done
# The waiting program, like every one of Vaultmere, dumps no core (its memory holds the keys).
"$cli" encode --force --password-file "$work/fifo" "$work/data" "$work/out.vma" 2>/dev/null &
pid=$!
sleep 0.3
check "no core dumps" "0 0" "$(awk '/^Max core file size/ {print $5, $6}' "/proc/$pid/limits")"
kill -TERM "$pid"
wait "$pid"
check "nothing written" no "$([ -e "$work/out.vma" ] && echo yes || echo no)"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all password input checks passed"
