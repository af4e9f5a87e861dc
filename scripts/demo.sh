#!/usr/bin/env bash
# Shows the engine at work without a window: makes a sample folder, encrypts it into copies,
# decrypts the copies again, compares them with the originals and makes one self-decrypting
# program, saying what it runs and where everything lies. Nothing outside BUILD-FOLDER/demo/ is
# touched (the demo keeps its own settings there).
#
# usage: scripts/demo.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=$build/bin/vaultmere-cli
demo=$build/demo
password="correct horse battery staple"

rm -rf "$demo"
mkdir -p "$demo/sample/Letters" "$demo/sample/Figures" "$demo/config"
export XDG_CONFIG_HOME=$demo/config
run() {  # shows a command, then runs it
  printf '\n$ %s\n' "$(printf '%q ' "$@" | sed "s|$demo/|demo/|g; s|$cli|vaultmere-cli|; s| $||")"
  "$@"
}

echo "Vaultmere demo: no display here, so this shows the engine at work on the command line."
echo "Everything happens in $demo/."
echo
echo "1. A sample folder with a few files:"
printf 'Dear Ms Berger,\n\nthe figures for the third quarter are attached.\n' \
  >"$demo/sample/Letters/Quarterly report.txt"
printf 'Sehr geehrte Frau Berger,\n\nanbei die Zahlen für das dritte Quartal.\n' \
  >"$demo/sample/Letters/Übersicht für Frau Berger.txt"
for month in January February March April May June; do
  echo "$month;$((RANDOM % 900 + 100));$((RANDOM % 90 + 10))"
done >"$demo/sample/Figures/sales.csv"
head -c 300000 /dev/urandom >"$demo/sample/Figures/scan.bin"
seq 1 20000 >"$demo/sample/numbers.txt"
(cd "$demo/sample" && find . -type f -printf '   %-40P %8s bytes\n' | sort)

echo
echo "2. The password, stated here for the demo only: \"$password\""
echo "   (it goes to the program in a file, never on the command line)"
printf '%s\n' "$password" >"$demo/password.txt"
chmod 600 "$demo/password.txt"

echo
echo "3. Encrypt the folder into copies (the originals stay, the copies keep their folders):"
run "$cli" --lang en encrypt --mode copies --output-dir "$demo/encrypted" --yes \
  --password-file "$demo/password.txt" "$demo/sample"
(cd "$demo/encrypted" && find . -type f -printf '   %-40P %8s bytes\n' | sort)
run "$cli" --lang en probe "$demo/encrypted/Figures/sales.csv.vma"

echo
echo "4. Decrypt the copies into another folder:"
run "$cli" --lang en decrypt --mode copies --output-dir "$demo/decrypted" --yes \
  --password-file "$demo/password.txt" "$demo/encrypted"

echo
echo "5. Compare every decrypted file with its original:"
differences=0
while IFS= read -r -d '' original; do
  name=${original#"$demo/sample/"}
  if cmp -s "$original" "$demo/decrypted/$name"; then
    echo "   same: $name"
  else
    echo "   DIFFERENT: $name"
    differences=$((differences + 1))
  fi
done < <(find "$demo/sample" -type f -print0 | sort -z)

echo
echo "6. A self-decrypting program for someone without Vaultmere:"
run "$cli" --lang en encrypt --mode copies --output-dir "$demo/send" --sfx --yes \
  --password-file "$demo/password.txt" "$demo/sample/Letters/Quarterly report.txt"
echo "   On a desktop, start \"$demo/send/Quarterly report.txt.run\" and enter the password."

echo
if [ "$differences" -eq 0 ]; then
  echo "Done: every file came back unchanged. Originals in demo/sample/, containers in"
  echo "demo/encrypted/, restored files in demo/decrypted/, the program in demo/send/."
else
  echo "Done, but $differences file(s) differ."
  exit 1
fi
