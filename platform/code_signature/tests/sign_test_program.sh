#!/usr/bin/env bash
# Test fixture: signs a copy of PROGRAM with a certificate made here for the purpose (subject
# common name "Vaultmere Test Publisher", no trusted root), as OUT/signed.exe, and writes
# OUT/tampered.exe, the signed copy with one byte of its code changed afterwards.
#
#   sign_test_program.sh PROGRAM OUT
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -keyout "$out/key.pem" -out "$out/cert.pem" \
  -subj "/CN=Vaultmere Test Publisher/O=Vaultmere Tests" \
  -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" 2>/dev/null
rm -f "$out/signed.exe"
osslsigncode sign -certs "$out/cert.pem" -key "$out/key.pem" -n "Vaultmere test" \
  -in "$program" -out "$out/signed.exe" >/dev/null
rm -f "$out/key.pem"
# One byte of the first section (the headers take the first kilobyte).
python3 - "$out/signed.exe" "$out/tampered.exe" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[0x400] ^= 1
open(sys.argv[2], "wb").write(data)
PY
