#include "sealed/file_keys.h"

#include <sodium.h>

#include <cstring>

#include "base/secure_wipe.h"
#include "sealed/sodium_ready.h"

namespace vm::sealed {

namespace {
// BLAKE2b personalisation of the step, 16 bytes.
constexpr unsigned char kPersonal[16] = {'V', 'M', 'A', '2', ' ', 'f', 'i', 'l',
                                         'e', ' ', 'k', 'e', 'y', 's', 0,   0};
constexpr unsigned char kNoSalt[16] = {};
}  // namespace

FileKeys DeriveFileKeys(const SecretKey& passwordKey, const FileValue& fileValue) {
  EnsureSodium();
  uint8_t both[2 * SecretKey::kSize];
  crypto_generichash_blake2b_salt_personal(both, sizeof(both), fileValue.data(), fileValue.size(),
                                           passwordKey.data(), SecretKey::kSize, kNoSalt,
                                           kPersonal);
  FileKeys keys;
  std::memcpy(keys.header.data(), both, SecretKey::kSize);
  std::memcpy(keys.payload.data(), both + SecretKey::kSize, SecretKey::kSize);
  SecureWipe(both, sizeof(both));
  return keys;
}

}  // namespace vm::sealed
