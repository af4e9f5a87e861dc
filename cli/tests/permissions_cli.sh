#!/usr/bin/env bash
# Permission bits travel with the data: a container keeps its original's, a self-decrypting
# program adds the owner's execute bit, a decrypted file gets its container's less the umask.
set -u
cli=$1
. "$(dirname "$0")/check.bash"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export TMPDIR="$work/tmp"
mkdir -p "$work/home" "$work/tmp"
printf 'pw\n' > "$work/pw"
umask 022
mode() { stat -c %a "$1"; }
run() { "$cli" --lang en "$@" --password-file "$work/pw" </dev/null >/dev/null 2>&1; }

for bits in 600 640 755; do
  mkdir -p "$work/$bits"
  printf 'data %s' "$bits" > "$work/$bits/f"
  chmod "$bits" "$work/$bits/f"
  run encrypt --yes "$work/$bits/f"
  check "$bits: container of the original" "$bits" "$(mode "$work/$bits/f.vma")"
  run decrypt --mode copies --output-dir "$work/copies-$bits" "$work/$bits/f.vma"
  check "$bits: decrypted copy" "$bits" "$(mode "$work/copies-$bits/f")"
  run decrypt --yes "$work/$bits/f.vma"
  check "$bits: decrypted in place" "$bits" "$(mode "$work/$bits/f")"
  run encrypt --mode copies --output-dir "$work/sfx-$bits" --sfx "$work/$bits/f"
  check "$bits: program runs for its owner" "$(printf '%o' $((8#$bits | 8#100)))" \
    "$(mode "$work/sfx-$bits/f.run")"
done

# The umask narrows what a container gives: 0666 comes back as 0640 under umask 027.
printf 'open' > "$work/open"
chmod 666 "$work/open"
"$cli" encode --no-password "$work/open" "$work/open.vma"
(umask 027 && "$cli" decode --no-password "$work/open.vma" "$work/back")
check "umask applied" "666 640" "$(mode "$work/open.vma") $(mode "$work/back")"

exit $((failures > 0))
