#include "sealed/password_key.h"

#include <sodium.h>

#include <new>

#include "sealed/sodium_ready.h"

namespace vm::sealed {
namespace {

// Enough for the files of a few runs with different passwords; the oldest key goes first.
constexpr std::size_t kMaxEntries = 8;

bool SamePassword(const SecretBytes& kept, const std::string& password) {
  return kept.size() == password.size() &&
         (password.empty() || sodium_memcmp(kept.data(), password.data(), password.size()) == 0);
}

}  // namespace

SecretKey DerivePasswordKey(const std::string& password, const Salt& salt, KdfParams params) {
  EnsureSodium();
  SecretKey key;
  if (crypto_pwhash(key.data(), SecretKey::kSize, password.data(), password.size(), salt.data(),
                    params.passes, static_cast<size_t>(params.memoryKiB) * 1024,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::bad_alloc();
  }
  return key;
}

PasswordKeyCache& PasswordKeyCache::Shared() {
  static PasswordKeyCache cache;
  return cache;
}

const PasswordKeyCache::Entry* PasswordKeyCache::Find(const std::string& password, const Salt* salt,
                                                      KdfParams params, bool forWriting) const {
  for (const Entry& entry : entries_) {
    if (entry.forWriting == forWriting && entry.params == params &&
        (!salt || entry.salt == *salt) && SamePassword(entry.password, password)) {
      return &entry;
    }
  }
  return nullptr;
}

const PasswordKeyCache::Entry& PasswordKeyCache::Add(Entry entry) {
  if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
  entries_.push_back(std::move(entry));
  return entries_.back();
}

SecretKey PasswordKeyCache::KeyFor(const std::string& password, const Salt& salt,
                                   KdfParams params) {
  std::lock_guard lock(mutex_);
  if (const Entry* entry = Find(password, &salt, params, false)) return entry->key;
  SecretKey key = DerivePasswordKey(password, salt, params);
  ++derivations_;
  return Add({SecretBytes(password), salt, params, false, key}).key;
}

SecretKey PasswordKeyCache::KeyForWriting(const std::string& password, KdfParams params,
                                          Salt* salt) {
  std::lock_guard lock(mutex_);
  if (const Entry* entry = Find(password, nullptr, params, true)) {
    *salt = entry->salt;
    return entry->key;
  }
  EnsureSodium();
  randombytes_buf(salt->data(), salt->size());
  SecretKey key = DerivePasswordKey(password, *salt, params);
  ++derivations_;
  return Add({SecretBytes(password), *salt, params, true, key}).key;
}

std::size_t PasswordKeyCache::keys() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

PasswordKeyCache::Run::Run() {
  PasswordKeyCache& cache = Shared();
  std::lock_guard lock(cache.mutex_);
  ++cache.runs_;
}

PasswordKeyCache::Run::~Run() {
  PasswordKeyCache& cache = Shared();
  bool last = false;
  {
    std::lock_guard lock(cache.mutex_);
    last = --cache.runs_ == 0;
  }
  if (last) cache.Clear();
}

uint64_t PasswordKeyCache::derivations() const {
  std::lock_guard lock(mutex_);
  return derivations_;
}

void PasswordKeyCache::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace vm::sealed
