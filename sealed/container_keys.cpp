#include "sealed/container_keys.h"

#include <sodium.h>

#include "sealed/sodium_ready.h"

namespace vm::sealed {

HeaderBytes NewHeader(const std::string& password, uint8_t level, KdfParams kdf,
                      PasswordKeyCache& cache, FileKeys* keys) {
  EnsureSodium();
  HeaderFields fields;
  fields.level = level;
  fields.kdf = kdf;
  const SecretKey passwordKey = cache.KeyForWriting(password, kdf, &fields.salt);
  randombytes_buf(fields.fileValue.data(), fields.fileValue.size());
  *keys = DeriveFileKeys(passwordKey, fields.fileValue);
  return WriteHeader(fields, keys->header);
}

HeaderCheck OpenHeader(const HeaderBytes& bytes, const std::string& password,
                       PasswordKeyCache& cache, HeaderFields* fields, FileKeys* keys) {
  const std::optional<HeaderFields> parsed = ParseHeader(bytes);
  if (!parsed) return HeaderCheck::kRefused;
  const SecretKey passwordKey = cache.KeyFor(password, parsed->salt, parsed->kdf);
  FileKeys derived = DeriveFileKeys(passwordKey, parsed->fileValue);
  if (!HeaderTagMatches(bytes, derived.header)) return HeaderCheck::kWrongPassword;
  *fields = *parsed;
  *keys = derived;
  return HeaderCheck::kOpened;
}

}  // namespace vm::sealed
