// The keys of a container from its header and the password: made for a new container, and
// checked for an existing one. Both go through a password key cache.
#pragma once

#include <string>

#include "sealed/file_keys.h"
#include "sealed/header.h"
#include "sealed/password_key.h"

namespace vm::sealed {

// A new header for a container of `level` (with a fresh random file value) and its keys.
// The password is not empty.
HeaderBytes NewHeader(const std::string& password, uint8_t level, KdfParams kdf,
                      PasswordKeyCache& cache, FileKeys* keys);

enum class HeaderCheck {
  kOpened,         // `fields` and `keys` are set
  kRefused,        // not a header this reader works on (see ParseHeader); nothing was derived
  kWrongPassword,  // the tag does not match: a wrong password or a changed header
};

HeaderCheck OpenHeader(const HeaderBytes& bytes, const std::string& password,
                       PasswordKeyCache& cache, HeaderFields* fields, FileKeys* keys);

}  // namespace vm::sealed
