#!/usr/bin/env bash
# Signs Windows programs and libraries in place with the publisher's code-signing certificate:
# Authenticode, SHA-256, through osslsigncode. scripts/release.sh sets it up and has
# scripts/build-windows.sh run it over every shipped file and the installer; it is not meant to
# be run by hand.
#
#   VM_SIGN_CERTIFICATE=FILE.p12 [VM_SIGN_PASSWORD_FILE=FILE | VM_CERTIFICATE_PASSWORD=...]
#   [VM_SIGN_TIMESTAMP=URL] sign-windows-programs.sh FILE...
#
# The certificate's password comes from the file, else from the environment; it never appears
# on a command line.
set -euo pipefail
: "${VM_SIGN_CERTIFICATE:?the certificate to sign with}"
options=(-pkcs12 "$VM_SIGN_CERTIFICATE" -h sha256 -n Vaultmere)
[ -z "${VM_SIGN_TIMESTAMP:-}" ] || options+=(-ts "$VM_SIGN_TIMESTAMP")
for file in "$@"; do
  rm -f "$file.signed"
  if [ -n "${VM_SIGN_PASSWORD_FILE:-}" ]; then
    osslsigncode sign "${options[@]}" -readpass "$VM_SIGN_PASSWORD_FILE" -in "$file" \
      -out "$file.signed" >/dev/null
  else
    osslsigncode sign "${options[@]}" -readpass <(printf '%s' "${VM_CERTIFICATE_PASSWORD:-}") \
      -in "$file" -out "$file.signed" >/dev/null
  fi
  mv "$file.signed" "$file"
done
