#!/usr/bin/env bash
# The shell completions of vaultmere-cli against the program itself: for every command, the bash
# completion offers exactly the options of the command's synopsis (with the password options and
# --help) and, after an option with a fixed set of values, exactly those values; the zsh
# completion names the same options and values.
# usage: completion_test.sh SOURCE-DIR VAULTMERE-CLI
set -u
source_dir=$1 cli=$2
. "$source_dir/cli/tests/check.bash"
. "$source_dir/dist/completion/vaultmere-cli.bash"
zsh_file=$source_dir/dist/completion/_vaultmere-cli

complete_words() {  # complete_words WORD...: what bash offers for the last word
  COMP_WORDS=(vaultmere-cli "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _vaultmere_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
sorted() { tr ' ' '\n' | sed '/^$/d' | sort -u | tr '\n' ' '; }

check "commands" "decode decrypt encode encrypt help " \
  "$(echo "$(complete_words --lang de e) $(complete_words d) $(complete_words h)" | sorted)"

password_options=$(LC_ALL=C "$cli" --lang en --help | grep -o -- '--\(password-file\|password-stdin\|no-password\)' | sorted)
# The options of the whole program: those of the usage line, offered before and after a command.
global_options=$(LC_ALL=C "$cli" --lang en --help | head -n 1 | grep -o -- '--[a-z-]*' | sorted)
check "global options" "$(echo "$global_options --help --version" | sorted)" "$(complete_words - | sorted)"
check "a command after global options" "encode encrypt " \
  "$(complete_words --quiet --threads 2 --lang=de e | sorted)"
check "zsh offers the global options first" "yes" \
  "$(grep -q '^_arguments -C \$global_options' "$zsh_file" && echo yes || echo no)"
for command in encode decode probe shred encrypt decrypt; do
  zsh_block=$(sed -n "/^    $command)/,/;;/p" "$zsh_file")
  for list in password_options global_options; do
    grep -q "\$$list" <<<"$zsh_block" && zsh_block="$zsh_block $(sed -n "/^$list=(/,/^)/p" "$zsh_file")"
  done
  synopsis=$(LC_ALL=C "$cli" --lang en "$command" --help | sed '/^$/q')
  options=$(grep -o -- '--[a-z-]*' <<<"$synopsis" | sorted)
  grep -q PASSWORD-OPTION <<<"$synopsis" && options=$(echo "$options $password_options --help" | sorted) ||
    options=$(echo "$options --help" | sorted)
  options=$(echo "$options $global_options" | sorted)
  check "$command options" "$options" "$(complete_words "$command" -- | sorted)"
  # Options with a fixed set of values: "--mode originals|copies|archive".
  while read -r option values; do
    [ -n "$option" ] || continue
    expected=$(tr '|' ' ' <<<"$values" | sorted)
    check "$command $option values" "$expected" "$(complete_words "$command" "$option" "" | sorted)"
    for value in $expected; do
      check "zsh offers $command $option $value" "yes" \
        "$(grep -F -- "$option[" <<<"$zsh_block" | grep -qw -- "$value" && echo yes || echo no)"
    done
  done < <(grep -o -- '--[a-z-]* [a-z0-9]*|[a-z0-9|]*' <<<"$synopsis" | sed 's/ / /')
  for option in $options; do
    check "zsh offers $command $option" "yes" \
      "$(grep -qF -- "$option[" <<<"$zsh_block" && echo yes || echo no)"
  done
done
zsh -n "$zsh_file"
check "zsh completion parses" 0 $?

exit $((failures > 0))
