#!/usr/bin/env bash
# The signing tool from key pair to verified signature: a changed file, another key and an
# existing key file are refused, and the secret key is the owner's alone.
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

public=$("$tool" keygen publisher.key)
[[ $public =~ ^[0-9a-f]{64}$ ]] || fail "public key '$public'"
[ "$(stat -c %a publisher.key)" = 600 ] || fail "secret key mode $(stat -c %a publisher.key)"
[ "$("$tool" public-key publisher.key)" = "$public" ] || fail "public-key differs"
"$tool" keygen publisher.key 2>/dev/null && fail "keygen replaced an existing key"
[ "$("$tool" public-key publisher.key)" = "$public" ] || fail "existing key changed"

head -c 300000 /dev/urandom > vaultmere42.run
"$tool" sign publisher.key vaultmere42.run >/dev/null
[ "$(stat -c %s vaultmere42.run.sig)" = 64 ] || fail "signature size"
"$tool" verify "$public" vaultmere42.run >/dev/null || fail "valid signature refused"

other=$("$tool" keygen other.key)
"$tool" verify "$other" vaultmere42.run 2>/dev/null && fail "another key accepted"
printf x >> vaultmere42.run
"$tool" verify "$public" vaultmere42.run 2>/dev/null && fail "changed file accepted"
"$tool" sign missing.key vaultmere42.run 2>/dev/null && fail "signed without a key"
echo ok
