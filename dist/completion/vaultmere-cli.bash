# bash completion for vaultmere-cli
_vaultmere_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local commands="encode decode probe shred encrypt decrypt help"
  local password="--password-file --password-stdin --no-password"
  # Options of the whole program, before or after the command.
  local global="--lang --threads --quiet"

  # The subcommand: the first word after the program that is no global option or its value.
  local i command=
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --lang | --threads) ((i++)) ;;
      --lang=* | --threads=* | --quiet) ;;
      *) command=${COMP_WORDS[i]}; break ;;
    esac
  done

  case $prev in
    --lang) COMPREPLY=($(compgen -W "de en" -- "$cur")); return ;;
    --threads) COMPREPLY=($(compgen -W "0 1 2 4 8" -- "$cur")); return ;;
    --level)
      if [ "$command" = shred ]; then
        COMPREPLY=($(compgen -W "lowest lower normal higher highest" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7 8 9" -- "$cur"))
      fi
      return ;;
    --mode)
      if [ "$command" = encrypt ]; then
        COMPREPLY=($(compgen -W "originals copies archive" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "originals copies" -- "$cur"))
      fi
      return ;;
    --method) COMPREPLY=($(compgen -W "zlib bzip ppm none" -- "$cur")); return ;;
    --priority) COMPREPLY=($(compgen -W "0 1 2" -- "$cur")); return ;;
    --format) COMPREPLY=($(compgen -W "1 2" -- "$cur")); return ;;
    --sfx-target) COMPREPLY=($(compgen -W "linux windows" -- "$cur")); return ;;
    --shred) COMPREPLY=($(compgen -W "lowest lower normal higher highest" -- "$cur")); return ;;
    --output-dir) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --password-file | --archive | --save-job | --job)
      COMPREPLY=($(compgen -f -- "$cur")); return ;;
  esac

  if [ -z "$command" ]; then
    COMPREPLY=($(compgen -W "$commands $global --help --version" -- "$cur"))
    return
  fi
  if [[ $cur == -* ]]; then
    local options
    case $command in
      encode) options="--level --format --force $password --help" ;;
      decode) options="--force $password --help" ;;
      probe) options="--help" ;;
      shred) options="--level --force --help" ;;
      encrypt) options="--mode --output-dir --archive --sfx --sfx-target --method --priority --shred --format
                        --save-job --job --no-verify --yes $password --help" ;;
      decrypt) options="--mode --output-dir --open --delete-after-access --yes $password --help" ;;
    esac
    COMPREPLY=($(compgen -W "$options $global" -- "$cur"))
    return
  fi
  COMPREPLY=($(compgen -f -- "$cur"))
}
complete -o filenames -o bashdefault -F _vaultmere_cli vaultmere-cli
