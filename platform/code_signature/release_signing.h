// Ed25519 signatures of release files, as the update check verifies them: the pre-hashed form
// (Ed25519ph, SHA-512 of the whole file), so files of any size are read in pieces. A signature
// is 64 raw bytes; keys travel as hex digits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/secure_wipe.h"

namespace vm::platform {

inline constexpr size_t kPublicKeyBytes = 32;
inline constexpr size_t kSecretKeyBytes = 64;
inline constexpr size_t kSignatureBytes = 64;

using PublicKey = std::array<unsigned char, kPublicKeyBytes>;
using Signature = std::array<unsigned char, kSignatureBytes>;

// False when the cryptographic library cannot start (it then refuses every key and signature).
bool SigningLibraryReady();

struct KeyPair {
  PublicKey publicKey{};
  SecretBytes secretKey;  // kSecretKeyBytes; wiped when released
};
// A fresh random key pair; nullopt when the library cannot start.
std::optional<KeyPair> MakeKeyPair();

// The public half of a secret key; nullopt when the key has the wrong length.
std::optional<PublicKey> PublicKeyOf(const SecretBytes& secretKey);

// Lower-case hex digits; and back (nullopt unless exactly the bytes of the wanted length).
std::string ToHex(const unsigned char* bytes, size_t size);
std::optional<PublicKey> PublicKeyFromHex(std::string_view hex);
std::optional<SecretBytes> SecretKeyFromHex(std::string_view hex);

// The signature of the file's bytes; nullopt (with `*error`) when the file cannot be read or
// the key is unusable.
std::optional<Signature> SignFile(const std::string& path, const SecretBytes& secretKey,
                                  std::string* error);

// True when `signature` is the key's signature of the file's bytes as they are now.
bool FileSignatureValid(const std::string& path, const Signature& signature,
                        const PublicKey& publicKey, std::string* error);

}  // namespace vm::platform
