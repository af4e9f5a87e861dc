// The password key: Argon2id of the password under a salt and a cost. Deriving costs about a
// second on purpose, so a process keeps the keys it derived: readers for equal password, salt
// and cost, writers one salt per password and cost for the life of the process, so a batch of
// many files pays for one derivation.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "base/secure_wipe.h"
#include "sealed/layout.h"
#include "sealed/secret_key.h"

namespace vm::sealed {

// Derives without any cache. Raises std::bad_alloc when the memory cannot be had.
SecretKey DerivePasswordKey(const std::string& password, const Salt& salt, KdfParams params);

class PasswordKeyCache {
 public:
  // The one cache of the process.
  static PasswordKeyCache& Shared();

  // The key of `password` under `salt` and `params`; derived only when no earlier call asked
  // for the same three.
  SecretKey KeyFor(const std::string& password, const Salt& salt, KdfParams params);
  // A key to write with: the first call for a password and cost makes a fresh random salt,
  // later calls return the same salt and key.
  SecretKey KeyForWriting(const std::string& password, KdfParams params, Salt* salt);

  // How many derivations this cache has run.
  uint64_t derivations() const;
  // Wipes every key.
  void Clear();

 private:
  struct Entry {
    SecretBytes password;
    Salt salt;
    KdfParams params;
    bool forWriting;
    SecretKey key;
  };

  const Entry* Find(const std::string& password, const Salt* salt, KdfParams params,
                    bool forWriting) const;
  const Entry& Add(Entry entry);

  mutable std::mutex mutex_;  // held while deriving, so two large derivations never overlap
  std::vector<Entry> entries_;
  uint64_t derivations_ = 0;
};

}  // namespace vm::sealed
