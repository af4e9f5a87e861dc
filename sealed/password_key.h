// The password key: Argon2id of the password under a salt and a cost. Deriving costs about a
// second on purpose, so the keys derived are kept: readers for equal password, salt and cost,
// writers one salt per password and cost, so a batch of many files pays for one derivation. A
// run (Run) holds them; they are wiped when the last run ends.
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
  // How many keys it holds now.
  std::size_t keys() const;
  // Wipes every key.
  void Clear();

  // A run's hold on the shared cache: while one lasts, the files of the run share their keys;
  // when the last one ends, every key is wiped, so nothing of the password outlives the runs
  // that needed it (an open window keeps none after its batch).
  class Run {
   public:
    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
  };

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
  int runs_ = 0;  // the Run objects alive
};

}  // namespace vm::sealed
