# Sourced by the scripts that run the programs or their tests: a private home, settings, data,
# runtime and temporary folder below one fresh folder ($private_root), removed when the script
# ends, so nothing of the user's is read or touched.
#
# usage: . scripts/private-home.sh; in_private_home COMMAND [ARGUMENT...]
private_root=$(mktemp -d)
trap 'rm -rf "$private_root"' EXIT
mkdir -p "$private_root/home" "$private_root/config" "$private_root/data" \
  "$private_root/runtime" "$private_root/tmp"
chmod 700 "$private_root/runtime" "$private_root/tmp"

# Runs the command with HOME, the XDG folders and TMPDIR in the private folder, and GIO on the
# local file system only.
in_private_home() {
  HOME="$private_root/home" XDG_CONFIG_HOME="$private_root/config" \
    XDG_DATA_HOME="$private_root/data" XDG_RUNTIME_DIR="$private_root/runtime" \
    TMPDIR="$private_root/tmp" GIO_USE_VFS=local "$@"
}
