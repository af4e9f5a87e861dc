#!/usr/bin/env bash
# Copies keep their folders: encrypting and decrypting copies of a tree with two files of one
# name in two folders gives each its own place and the tree back; files of one folder lie flat.
set -u
cli=$1
. "$(dirname "$0")/check.bash"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work"
mkdir -p "$HOME" "$work/folder/a" "$work/folder/b/c"
cd "$work" || exit 1
printf 'secret\n' >pw
printf 'from a' >folder/a/same.txt
printf 'from b' >folder/b/c/same.txt
printf 'top' >folder/top.txt
tree() { (cd "$1" && find . -type f | sort | tr '\n' ' '); }

"$cli" --lang en encrypt --mode copies --output-dir enc --password-file pw folder >out 2>err
check "encrypt copies of a tree: exit" 0 $?
check "encrypted tree" "./a/same.txt.vma ./b/c/same.txt.vma ./top.txt.vma " "$(tree enc)"
check "no collision" "" "$(cat err)"

"$cli" --lang en decrypt --mode copies --output-dir dec --password-file pw enc >out 2>err
check "decrypt copies of a tree: exit" 0 $?
check "the tree back" "$(tree folder)" "$(tree dec)"
check "the contents back" "from a|from b|top" \
  "$(cat dec/a/same.txt)|$(cat dec/b/c/same.txt)|$(cat dec/top.txt)"

# Files of one folder lie flat, however deep that folder is.
"$cli" --lang en encrypt --mode copies --output-dir flat --password-file pw folder/b/c/same.txt \
  >/dev/null 2>&1
check "one folder lies flat" "./same.txt.vma " "$(tree flat)"
"$cli" --lang en decrypt --mode copies --output-dir flatback --password-file pw enc/a/same.txt.vma \
  enc/top.txt.vma >/dev/null 2>&1
check "two containers: the folders below the one they share" "./a/same.txt ./top.txt " "$(tree flatback)"

exit $((failures > 0))
