#!/usr/bin/env bash
# The language of vaultmere-cli's own messages: --lang, the stored Language setting, the system
# language, the German fall-back, and missing language files.
set -u
cli=$1
. "$(dirname "$0")/check.bash"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work"
unset LC_ALL LC_MESSAGES
mkdir -p "$HOME"
german='vaultmere-cli: unbekannter Befehl "nope"'
english='vaultmere-cli: unknown command "nope"'
first_line() { "$@" 2>&1 >/dev/null | head -n 1; }

check "--lang en" "$english" "$(first_line env LANG=C "$cli" --lang en nope)"
check "--lang=DE" "$german" "$(first_line env LANG=C "$cli" --lang=DE nope)"
check "German system" "$german" "$(first_line env LANG=de_AT.UTF-8 "$cli" nope)"
check "English system" "$english" "$(first_line env LANG=C "$cli" nope)"
"$cli" --lang en nope 2>/dev/null
check "unknown command exit" 2 $?

env LANG=C "$cli" --lang 2>"$work/err"
check "--lang without a code exit" 2 $?
check "--lang without a code" "vaultmere-cli: --lang needs a language code" "$(cat "$work/err")"

# The stored choice of the main program counts, but the tool never changes it.
mkdir -p "$XDG_CONFIG_HOME/Quillon"
printf '[Software\\Quillon\\Vaultmere]\nLanguage=en\n' >"$XDG_CONFIG_HOME/Quillon/Vaultmere.ini"
check "stored Language" "$english" "$(first_line env LANG=de_DE.UTF-8 "$cli" nope)"
env LANG=C "$cli" --lang de nope 2>/dev/null
check "settings untouched" "$(printf '[Software\\Quillon\\Vaultmere]\nLanguage=en')" \
  "$(cat "$XDG_CONFIG_HOME/Quillon/Vaultmere.ini")"

env LANG=C "$cli" --lang de --help >"$work/out"
check "help exit" 0 $?
check "German usage" "Aufruf: vaultmere-cli [--lang CODE] [--threads N] [--quiet] BEFEHL [OPTIONEN] ARGUMENTE..." \
  "$(head -n 1 "$work/out")"

# A language without a file is reported with the ones there are, not silently replaced.
"$cli" --lang fr probe "$work/x" >/dev/null 2>"$work/err"
check "unknown language exit" 2 $?
check "unknown language named" 'vaultmere-cli: es gibt keine Sprache "fr"; vorhanden: de, en' \
  "$(cat "$work/err")"

# The subcommands follow the choice: usage errors, help, the word of probe and progress bars.
synopsis='vaultmere-cli shred [--level lowest|lower|normal|higher|highest] [--force] [--quiet] FILE...'
env LANG=C "$cli" --lang de shred --fast x >/dev/null 2>"$work/err"
check "German usage error exit" 2 $?
check "German usage error" \
  "$(printf 'vaultmere-cli: unbekannte Option --fast\nAufruf: %s' "$synopsis")" "$(cat "$work/err")"
check "English usage error" "$(printf 'vaultmere-cli: unknown option --fast\nusage: %s' "$synopsis")" \
  "$(env LANG=de_DE.UTF-8 "$cli" --lang en shred --fast x 2>&1 >/dev/null)"
check "German system, subcommand" "vaultmere-cli: erwartet werden SOURCE und DEST" \
  "$(first_line env LANG=de_AT.UTF-8 XDG_CONFIG_HOME="$work/none" "$cli" decode --no-password x)"
# The usage line, a blank line, then the help text.
help_start() { sed -n 1p "$1"; sed -n 3p "$1" | cut -d' ' -f1-7; }
for lang in de en; do
  env LANG=C "$cli" --lang "$lang" probe --help >"$work/help-$lang"
  check "$lang help exit" 0 $?
done
check "German help" "$(printf 'Aufruf: vaultmere-cli probe FILE\n%s' \
  'Prüft, ob FILE ein verschlüsselter Container ist,')" "$(help_start "$work/help-de")"
check "English help" "$(printf 'usage: vaultmere-cli probe FILE\n%s' \
  'Tells whether FILE is an encrypted container:')" "$(help_start "$work/help-en")"
printf 'plain' >"$work/plain"
check "probe word in the chosen language" "nicht verschlüsselt" \
  "$(env LANG=C "$cli" --lang de probe "$work/plain")"
# Only where a pseudo-terminal can be had (containers may have none).
if command -v script >/dev/null && script -qec true /dev/null </dev/null >/dev/null 2>&1; then
  head -c 20000 /dev/urandom >"$work/bar.bin"
  script -qec "'$cli' --lang de shred --level lower '$work/bar.bin'" /dev/null </dev/null \
    | tr '\r' '\n' >"$work/bar"
  check "German shred pass" 1 "$(grep -c 'Durchgang 3 von 3  1000/1000' "$work/bar")"
fi

# A copy of the program without its language files says so and stops.
mkdir "$work/bare"
cp "$cli" "$work/bare/vaultmere-cli"
"$work/bare/vaultmere-cli" --help >/dev/null 2>"$work/err"
check "missing language files exit" 1 $?
check "missing language files" "$(printf 'vaultmere-cli: Sprachdateien nicht gefunden, bitte nehmen Sie\neine Neuinstallation der Software vor!')" \
  "$(cat "$work/err")"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all language checks passed"
