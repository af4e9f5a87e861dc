#include <sodium.h>

#include <vector>

#include "platform/code_signature/release_signing.h"
#include "platform/file.h"

namespace vm::platform {
namespace {

static_assert(kPublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(kSecretKeyBytes == crypto_sign_SECRETKEYBYTES);
static_assert(kSignatureBytes == crypto_sign_BYTES);

// Feeds the whole file into the signing state, a piece at a time.
bool HashFile(const std::string& path, crypto_sign_state& state, std::string* error) {
  File file = File::OpenRead(path);
  if (!file) {
    if (error) *error = "cannot open " + path + ": " + LastErrorMessage();
    return false;
  }
  std::vector<unsigned char> buffer(1 << 16);
  while (true) {
    const int64_t got = file.Read(buffer.data(), static_cast<int64_t>(buffer.size()));
    if (got < 0) {
      if (error) *error = "cannot read " + path + ": " + LastErrorMessage();
      return false;
    }
    if (got == 0) return true;
    crypto_sign_update(&state, buffer.data(), static_cast<unsigned long long>(got));
  }
}

template <size_t N>
std::optional<std::string> BytesFromHex(std::string_view hex) {
  if (hex.size() != 2 * N) return std::nullopt;
  std::string bytes(N, '\0');
  size_t length = 0;
  if (sodium_hex2bin(reinterpret_cast<unsigned char*>(bytes.data()), N, hex.data(), hex.size(),
                     nullptr, &length, nullptr) != 0 ||
      length != N) {
    sodium_memzero(bytes.data(), bytes.size());
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

bool SigningLibraryReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::optional<KeyPair> MakeKeyPair() {
  if (!SigningLibraryReady()) return std::nullopt;
  KeyPair pair;
  std::string secret(kSecretKeyBytes, '\0');
  crypto_sign_keypair(pair.publicKey.data(), reinterpret_cast<unsigned char*>(secret.data()));
  pair.secretKey = SecretBytes(secret);
  sodium_memzero(secret.data(), secret.size());
  return pair;
}

std::optional<PublicKey> PublicKeyOf(const SecretBytes& secretKey) {
  if (!SigningLibraryReady() || secretKey.size() != kSecretKeyBytes) return std::nullopt;
  PublicKey key;
  crypto_sign_ed25519_sk_to_pk(key.data(),
                               reinterpret_cast<const unsigned char*>(secretKey.data()));
  return key;
}

std::string ToHex(const unsigned char* bytes, size_t size) {
  std::string hex(2 * size + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

std::optional<PublicKey> PublicKeyFromHex(std::string_view hex) {
  std::optional<std::string> bytes = BytesFromHex<kPublicKeyBytes>(hex);
  if (!bytes) return std::nullopt;
  PublicKey key;
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

std::optional<SecretBytes> SecretKeyFromHex(std::string_view hex) {
  std::optional<std::string> bytes = BytesFromHex<kSecretKeyBytes>(hex);
  if (!bytes) return std::nullopt;
  SecretBytes key(*bytes);
  sodium_memzero(bytes->data(), bytes->size());
  return key;
}

std::optional<Signature> SignFile(const std::string& path, const SecretBytes& secretKey,
                                  std::string* error) {
  if (!SigningLibraryReady() || secretKey.size() != kSecretKeyBytes) {
    if (error) *error = "unusable secret key";
    return std::nullopt;
  }
  crypto_sign_state state;
  crypto_sign_init(&state);
  if (!HashFile(path, state, error)) return std::nullopt;
  Signature signature;
  crypto_sign_final_create(&state, signature.data(), nullptr,
                           reinterpret_cast<const unsigned char*>(secretKey.data()));
  sodium_memzero(&state, sizeof state);
  return signature;
}

bool FileSignatureValid(const std::string& path, const Signature& signature,
                        const PublicKey& publicKey, std::string* error) {
  if (!SigningLibraryReady()) {
    if (error) *error = "the signature library cannot start";
    return false;
  }
  crypto_sign_state state;
  crypto_sign_init(&state);
  if (!HashFile(path, state, error)) return false;
  // final_verify takes the signature as non-const in older releases.
  Signature copy = signature;
  if (crypto_sign_final_verify(&state, copy.data(), publicKey.data()) != 0) {
    if (error) *error = "the signature of " + path + " is not the publisher's";
    return false;
  }
  return true;
}

}  // namespace vm::platform
