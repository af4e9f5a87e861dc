# Sourced by the scripts that run the Windows programs under Wine. wine_private_env FOLDER: a
# private Wine prefix in the build folder FOLDER (made on first use), so no earlier registry state
# leaks in, and a fresh private profile, data and temporary folder for the programs, named as
# Windows programs see them under Wine (its drive Z: is the root of the file system). TMPDIR and
# HOME stay this system's paths: Wine itself finds its server through TMPDIR.
wine_private_env() {
  export WINEPREFIX="$1/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  local sandbox="$1/test-env"
  rm -rf "$sandbox"
  mkdir -p "$sandbox/home" "$sandbox/data" "$sandbox/tmp"
  export TMPDIR="$sandbox/tmp" TMP="Z:$sandbox/tmp" TEMP="Z:$sandbox/tmp" \
    USERPROFILE="Z:$sandbox/home" APPDATA="Z:$sandbox/data"
}
