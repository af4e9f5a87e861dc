#!/usr/bin/env bash
# The installer under Wine (WINEPREFIX set, a display and a running wine server): installed
# silently, its files and registry entries checked, the extension registered for the system's
# Explorer, ".vma" opening in the installed window; the installed programs as the shell meets
# them (INSTALLED_TEST, vm_installed_test.exe: the icons, the Explorer command through COM);
# then uninstalled silently, which must leave none of its files, keys or values. Prints the
# figures.
#
# usage: installer_test.sh SETUP.EXE INSTALLED_TEST
set -uo pipefail
setup=$1
installed_test=$2
failures=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}" >/dev/null 2>&1; then echo "ok: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}
query() {  # query KEY [VALUE]: the registry's answer, 64-bit view
  if [ $# -eq 2 ]; then wine reg query "$1" /v "$2" /reg:64 2>/dev/null | tr -d '\r'
  else wine reg query "$1" /reg:64 2>/dev/null | tr -d '\r'; fi
}
has() { query "$@" | grep -q .; }
hasnt() { ! has "$@"; }

folder="$WINEPREFIX/drive_c/Program Files/Vaultmere"
root=$(cd "$(dirname "$0")/../../.." && pwd)
clsid=$(grep -o '{[0-9A-F-]*}' "$root/shellext/windows/server_state.h" | head -1)
server_key="HKCR\\CLSID\\$clsid\\InprocServer32"
settings='HKCU\Software\Quillon\Vaultmere'
wine reg add "$settings" /v Compression /t REG_DWORD /d 1 /f /reg:64 >/dev/null 2>&1  # a setting of the user

wine "$setup" /S
check "the installer ended well" test $? -eq 0
files=(vaultmere.exe vaultmere-cli.exe vaultmereSFX.exe bundleSFX.exe vaultmereSFX.run bundleSFX.run
       de.pdf en.pdf lang/de.ini lang/en.ini x64/Vaultmere.dll x86/Vaultmere.dll uninstall.exe)
for file in "${files[@]}"; do check "installed $file" test -f "$folder/$file"; done
installed=$(find "$folder" -type f | wc -l)
start_menu=$(find "$WINEPREFIX/drive_c" -name Vaultmere.lnk | head -1)
check "a Start-menu entry" test -n "$start_menu"
check "ApplicationPath names the installed window" \
  sh -c "wine reg query '$settings' /v ApplicationPath /reg:64 | grep -qi 'Program Files.Vaultmere.vaultmere.exe'"
for value in ShellLangStr1 ShellLangStr2 Language; do check "$value written" has "$settings" "$value"; done
check ".vma is a Vaultmere file" sh -c "wine reg query 'HKCR\\.vma' /ve /reg:64 | grep -q Vaultmere.Container"
check ".vma opens in the installed window" \
  sh -c "wine reg query 'HKCR\\Vaultmere.Container\\shell\\open\\command' /ve /reg:64 | grep -qi 'vaultmere.exe\" /decrypt'"
check ".vma has its icon" has 'HKCR\Vaultmere.Container\DefaultIcon'
# (Wine registers the short form of the path.)
check "the 64-bit extension registered for the 64-bit Explorer" \
  sh -c "wine reg query '$server_key' /ve /reg:64 | grep -qi 'x64.*dll'"
check "an uninstall entry" has 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vaultmere'
for class in '*' Directory; do
  check "the extension handles the menus of $class" \
    sh -c "wine reg query 'HKCR\\$class\\shellex\\ContextMenuHandlers\\Vaultmere' /ve /reg:64 | grep -q '$clsid'"
done
# Its report shows only when it fails; it goes to a file, which a program it started and did
# not end could not hold open as it could a pipe.
report=$(mktemp)
wine "$installed_test" > "$report" 2>&1
tested=$?
check "the icons and the Explorer command of the installed programs" test $tested -eq 0
[ $tested -eq 0 ] || tr -d '\r' < "$report"
rm -f "$report"
# The icon that the window hands to the task bar, which Wine puts on its X window, is the
# program's 32 x 32 picture as the installed program file holds it. (Wine answers no WM_GETICON
# of another process, so no Windows program can see it.)
picture=$(mktemp -d)
wrestool -x -t 14 -n 1 -o "$picture/program.ico" "$folder/vaultmere.exe" &&
  icotool -x -w 32 -b 32 -o "$picture/program.png" "$picture/program.ico"
wine "$folder/vaultmere.exe" >/dev/null 2>&1 &
window_process=$!
on_task_bar=1
for _ in $(seq 1 150); do
  for window in $(xdotool search --onlyvisible --name '^Vaultmere$' 2>/dev/null); do
    why=$(python3 "$root/win32/installer/tests/task_bar_icon.py" "$window" "$picture/program.png") &&
      on_task_bar=0
  done
  [ $on_task_bar -eq 0 ] && break
  sleep 0.2
done
check "the window hands the program icon to the task bar" test $on_task_bar -eq 0
[ $on_task_bar -eq 0 ] || echo "  ${why:-no window named Vaultmere}"
kill "$window_process" 2>/dev/null
wait "$window_process" 2>/dev/null
rm -rf "$picture"
approved='HKLM\Software\Microsoft\Windows\CurrentVersion\Shell Extensions\Approved'
check "the extension is among the approved ones" has "$approved" "$clsid"
keys=$( (query 'HKCR\.vma'; query 'HKCR\Vaultmere.Container' ; query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vaultmere'; query "$settings"
         query 'HKCR\*\shellex\ContextMenuHandlers\Vaultmere'; query 'HKCR\Directory\shellex\ContextMenuHandlers\Vaultmere'
         query "$approved" "$clsid") | grep -c 'REG_')

# The uninstaller copies itself away and runs from there: wait for the folder to go.
wine "$folder/uninstall.exe" /S
for _ in $(seq 1 100); do [ -d "$folder" ] || break; sleep 0.3; done
check "the program folder is gone" test ! -e "$folder"
check "the Start-menu entry is gone" test ! -e "$start_menu"
for key in 'HKCR\.vma' 'HKCR\Vaultmere.Container' 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vaultmere' \
           'HKCR\*\shellex\ContextMenuHandlers\Vaultmere' 'HKCR\Directory\shellex\ContextMenuHandlers\Vaultmere'; do
  check "$key removed" hasnt "$key"
done
for value in ApplicationPath ShellLangStr1 ShellLangStr2; do check "$value removed" hasnt "$settings" "$value"; done
check "the user's settings are kept" has "$settings" Compression
check "the extension unregistered" hasnt "$server_key"
check "the extension no longer approved" hasnt "$approved" "$clsid"
echo "installer: $installed files and $keys registry values installed; after uninstalling" \
     "$( [ -d "$folder" ] && find "$folder" -type f | wc -l || echo 0) files left;" \
     "$failures failure(s)"
[ "$failures" -eq 0 ]
