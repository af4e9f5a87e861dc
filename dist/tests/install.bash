# Shared by the installation tests: the helpers of the CLI tests, a private home, and
# `install_into ROOT`, which installs the build below ROOT with the prefix /usr as a package would.
. "$source_dir/cli/tests/check.bash"
mkdir -p "$work/home" "$work/tmp"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export TMPDIR="$work/tmp" GIO_USE_VFS=local LC_ALL=C.UTF-8
install_into() {
  DESTDIR="$1" cmake --install "$build_dir" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; exit 1; }
}
