#!/usr/bin/env bash
# cmake --install into a private root: the installed vaultmere-cli, started through its link in
# bin/, makes a self-decrypting program from the stub in its program folder; every installed
# file lies where the desktop file, the MIME file and the icon theme say, and each validates.
# usage: install_test.sh SOURCE-DIR BUILD-DIR WITH-MAIN-PROGRAM(0|1)
set -u
source_dir=$1 build_dir=$2 with_main=$3
. "$source_dir/dist/tests/install.bash"
exists() { [ -e "$1" ] && echo yes || echo no; }

install_into "$work/root"
usr=$work/root/usr
program_dir=$usr/lib/vaultmere
check "only /usr is touched" "usr" "$(ls "$work/root")"

# The links in bin/ lead into the program folder.
commands="vaultmere-cli"
[ "$with_main" = 1 ] && commands="vaultmere vaultmere-cli"
for command in $commands; do
  check "bin/$command is a link" "yes" "$([ -L "$usr/bin/$command" ] && echo yes || echo no)"
  check "bin/$command leads to the program folder" "$(realpath "$program_dir/$command")" \
    "$(realpath "$usr/bin/$command")"
done

# Every installed program starts from its installed place and tells its version.
for program in "$usr/bin/vaultmere-cli" "$program_dir/vaultmereSFX.run" "$program_dir/bundleSFX.run" \
  $([ "$with_main" = 1 ] && echo "$usr/bin/vaultmere"); do
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version 2>&1)
  check "${program#"$usr/"} --version" "0 yes" \
    "$? $(grep -qiE '^vaultmere.* [0-9]+\.[0-9]' <<<"$version" && echo yes || echo "no: $version")"
done

# Round trip through the link: the program finds the stub beside its real executable.
printf 'secret\n' >"$work/pw"
mkdir -p "$work/plain" "$work/out"
head -c 70000 /dev/urandom >"$work/plain/report.pdf"
"$usr/bin/vaultmere-cli" --lang en encrypt --mode copies --output-dir "$work/out" --sfx --yes \
  --password-file "$work/pw" "$work/plain/report.pdf" >"$work/encrypt.log" 2>&1
check "encrypt --sfx exit" 0 $?
program=$work/out/report.pdf.run
check "self-decrypting program made" "yes" "$([ -x "$program" ] && echo yes || echo no)"
stub=$program_dir/vaultmereSFX.run
stub_size=$(($(stat -c %s "$stub") - 4))
check "program begins with the installed stub" "$(head -c $stub_size "$stub" | sha256sum)" \
  "$(head -c $stub_size "$program" | sha256sum)"
payload_of "$program" "$work/payload.vma"
"$usr/bin/vaultmere-cli" decode --password-file "$work/pw" "$work/payload.vma" "$work/back" \
  >/dev/null 2>&1
check "payload decrypts to the original" "$(sha256sum <"$work/plain/report.pdf")" \
  "$(sha256sum <"$work/back" 2>/dev/null)"

# What the program folder holds.
for file in vaultmereSFX.run bundleSFX.run lang/de.ini lang/en.ini de.pdf en.pdf; do
  check "program folder holds $file" "yes" "$(exists "$program_dir/$file")"
done
check "the manuals are PDF" "%PDF %PDF" \
  "$(head -c 4 "$program_dir/de.pdf") $(head -c 4 "$program_dir/en.pdf")"

# The MIME file defines the type whose icon the theme holds.
mime_file=$usr/share/mime/packages/vaultmere.xml
xmllint --noout "$mime_file"
check "MIME file is well-formed XML" 0 $?
xpath() { xmllint --xpath "string($1)" "$mime_file" 2>/dev/null; }
mime_type=$(xpath "//*[local-name()='mime-type']/@type")
check "MIME type" "application/x-vaultmere" "$mime_type"
check "MIME glob" "*.vma" "$(xpath "//*[local-name()='glob']/@pattern")"
check "MIME magic" "EHFS at 0" \
  "$(xpath "//*[local-name()='match']/@value") at $(xpath "//*[local-name()='match']/@offset")"
type_icon=$(xpath "//*[local-name()='icon']/@name")
check "type icon is the theme's name for the type" "${mime_type/\//-}" "$type_icon"

# Icons: the scalable picture and every PNG of the size its folder names.
icons=$usr/share/icons/hicolor
icon_sizes() {  # icon_sizes CONTEXT NAME: "WxW:ok" for each PNG folder, checked by its header
  for png in "$icons"/*/"$1/$2.png"; do
    local folder=${png#"$icons/"}; folder=${folder%%/*}
    local size
    size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")
    [ "$size" = "$folder" ] && echo "$folder:ok" || echo "$folder:$size"
  done | sort -V | tr '\n' ' '
}
png_sizes="16x16:ok 22x22:ok 24x24:ok 32x32:ok 48x48:ok 64x64:ok 128x128:ok 256x256:ok "
check "file type icon SVG" "yes" "$(exists "$icons/scalable/mimetypes/$type_icon.svg")"
check "file type icon PNGs" "$png_sizes" "$(icon_sizes mimetypes "$type_icon")"

# The desktop file names the program in bin/, the icon of the theme and the MIME type above.
desktop=$usr/share/applications/vaultmere.desktop
if [ "$with_main" = 1 ]; then
  desktop-file-validate "$desktop" >"$work/validate.log" 2>&1
  check "desktop file validates" 0 $?
  check "validator has no errors or warnings" "" "$(grep -E 'error|warning' "$work/validate.log")"
  key() { sed -n "s/^$1=//p" "$desktop"; }
  check "desktop Exec" "vaultmere %F" "$(key Exec)"
  check "Exec program is installed in bin/" "yes" \
    "$([ -x "$usr/bin/$(key Exec | cut -d' ' -f1)" ] && echo yes || echo no)"
  check "desktop MimeType is the MIME file's type" "$mime_type;" "$(key MimeType)"
  app_icon=$(key Icon)
  check "program icon SVG" "yes" "$(exists "$icons/scalable/apps/$app_icon.svg")"
  check "program icon PNGs" "$png_sizes" "$(icon_sizes apps "$app_icon")"
  check "German name and comment" "2" "$(grep -cE '^(GenericName|Comment)\[de\]=' "$desktop")"
else
  check "no desktop file without the main program" "no" "$(exists "$desktop")"
fi

# Man pages render without a warning; the completions and the copyright are in place.
for page in vaultmere vaultmere-cli; do
  file=$usr/share/man/man1/$page.1.gz
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
  check "man page $page renders cleanly" "" "$warnings"
  check "man page $page names itself" "yes" \
    "$(zcat "$file" | grep -qi "^\.TH \"$page\"" && echo yes || echo no)"
done
check "bash completion" "yes" "$(exists "$usr/share/bash-completion/completions/vaultmere-cli")"
check "zsh completion" "yes" "$(exists "$usr/share/zsh/vendor-completions/_vaultmere-cli")"
check "copyright" "yes" "$(exists "$usr/share/doc/vaultmere/copyright")"

# The GNOME Files module, where it is built: in GNOME Files' own folder with the prefix /usr;
# with any other prefix the installation says where it would have to be linked.
if [ -e "$build_dir/lib/libvaultmere-nautilus.so" ]; then
  extensions=$(pkg-config --variable=extensiondir libnautilus-extension-4)
  check "GNOME Files module in its folder" "yes" \
    "$(exists "$work/root$extensions/libvaultmere-nautilus.so")"
  check "no link asked for with /usr" "" "$(grep "GNOME Files" "$work/install.log")"
  cmake --install "$build_dir" --prefix "$work/local" >"$work/local.log" 2>&1
  link="ln -s $work/local/${extensions#/usr/}/libvaultmere-nautilus.so $extensions/"
  check "another prefix names the link" "yes" \
    "$(grep -qF -- "$link" "$work/local.log" && echo yes || echo "no: $(cat "$work/local.log")")"
fi

exit $((failures > 0))
