// Keeping the memory of secrets out of swap and crash dumps. The subsystems mark the bytes of
// their passwords and keys here for as long as they hold them; what marking does is installed
// by the platform layer at start (platform/secret_memory.h). Until then, and on a system that
// offers nothing, marking does nothing and every program works all the same.
#pragma once

#include <atomic>
#include <cstddef>

namespace vm {

class SecretMemory {
 public:
  using Handler = void (*)(const void* data, std::size_t size);

  // Marks [data, data + size) as holding a secret. Marks may overlap and nest; each Protect is
  // undone by one Release of the same range, which must come after the bytes were wiped.
  static void Protect(const void* data, std::size_t size) {
    if (size != 0) protect_.load(std::memory_order_acquire)(data, size);
  }
  static void Release(const void* data, std::size_t size) {
    if (size != 0) release_.load(std::memory_order_acquire)(data, size);
  }

  // Installs the platform's marking. Ranges protected before stay as they were; releasing one
  // of them later is harmless.
  static void Install(Handler protect, Handler release) {
    release_.store(release, std::memory_order_release);
    protect_.store(protect, std::memory_order_release);
  }

 private:
  static void Nothing(const void*, std::size_t) {}
  static inline std::atomic<Handler> protect_{&Nothing};
  static inline std::atomic<Handler> release_{&Nothing};
};

// One marked range, held by an owner whose secret moves between buffers: Cover marks the new
// range and releases the old one.
class SecretRegion {
 public:
  SecretRegion() = default;
  SecretRegion(const SecretRegion&) = delete;
  SecretRegion& operator=(const SecretRegion&) = delete;
  ~SecretRegion() { Clear(); }

  void Cover(const void* data, std::size_t size) {
    if (data == data_ && size == size_) return;
    SecretMemory::Protect(data, size);
    Clear();
    data_ = data;
    size_ = size;
  }
  void Clear() {
    SecretMemory::Release(data_, size_);
    data_ = nullptr;
    size_ = 0;
  }

 private:
  const void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace vm
