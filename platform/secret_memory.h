// Keeping the pages of passwords and keys out of swap and crash dumps where the system allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

namespace vm::platform {

// Installs the system's marking of secret memory under vm::SecretMemory: the pages of each
// marked range are locked in memory (mlock, VirtualLock) and left out of core dumps
// (MADV_DONTDUMP) for as long as any secret on them lives. At most kSecretMemoryLimit bytes
// of pages are held; past that, or where the system refuses, secrets simply stay unlocked.
// Called first thing by every program, beside TurnOffCoreDumps.
void GuardSecretMemory();

inline constexpr std::size_t kSecretMemoryLimit = std::size_t{1} << 20;

// What a system does to a whole page range.
class SecretPageBackend {
 public:
  virtual ~SecretPageBackend() = default;
  virtual std::size_t PageSize() const = 0;
  // Keeps the pages out of swap and dumps; false when the system refused to lock them.
  virtual bool Lock(const void* pages, std::size_t size) = 0;
  // Undoes Lock, whether it succeeded or not.
  virtual void Unlock(const void* pages, std::size_t size) = 0;
};

// The process's backend, one per system.
SecretPageBackend& SystemPageBackend();

// The pages of the marked ranges, counted: small secrets share pages, and a page is unlocked
// only when the last secret on it is released. Safe to call from any thread.
class SecretPages {
 public:
  SecretPages(SecretPageBackend& backend, std::size_t limit);

  void Protect(const void* data, std::size_t size);
  // Releasing what was never protected (or was protected before installation) does nothing.
  void Release(const void* data, std::size_t size);

  // Bytes of the pages held now (counted against the limit), and of those the system locked.
  std::size_t heldBytes() const;
  std::size_t lockedBytes() const;

 private:
  struct Page {
    std::size_t secrets = 0;
    bool held = false;    // handed to the backend (within the limit)
    bool locked = false;  // and the backend locked it
  };

  std::uintptr_t FirstPage(const void* data) const;
  std::uintptr_t EndPage(const void* data, std::size_t size) const;

  SecretPageBackend& backend_;
  const std::size_t limit_;
  const std::size_t pageSize_;
  mutable std::mutex mutex_;
  std::map<std::uintptr_t, Page> pages_;
  std::size_t held_ = 0;
  std::size_t locked_ = 0;
};

}  // namespace vm::platform
