// The keys of one container: both come from the password key and the container's own random
// value with one keyed BLAKE2b step, so every container has keys of its own while a batch
// derives the password key once.
#pragma once

#include "sealed/layout.h"
#include "sealed/secret_key.h"

namespace vm::sealed {

struct FileKeys {
  SecretKey header;   // authenticates the header
  SecretKey payload;  // seals the chunks
};

FileKeys DeriveFileKeys(const SecretKey& passwordKey, const FileValue& fileValue);

}  // namespace vm::sealed
