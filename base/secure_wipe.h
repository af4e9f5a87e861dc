// Overwriting of secret bytes in a way the optimiser may not drop.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/secret_memory.h"

namespace vm {

inline void SecureWipe(void* data, std::size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  while (size--) *p++ = 0;
}

inline void SecureWipe(std::string& s) {
  if (!s.empty()) SecureWipe(s.data(), s.size());
  s.clear();
}

template <typename T>
void SecureWipe(std::vector<T>& v) {
  if (!v.empty()) SecureWipe(v.data(), v.size() * sizeof(T));
  v.clear();
}

// A byte string that wipes itself when it goes out of scope; used for password bytes. While
// it holds any, its buffer is kept out of swap and dumps (SecretMemory): the heap block of a
// long string, or the object's own bytes where a short one lives inside it.
class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(std::string bytes) : bytes_(std::move(bytes)) {
    if (!bytes_.empty()) Guard();
  }
  SecretBytes(const SecretBytes& other) { Adopt(other.bytes_); }
  SecretBytes& operator=(const SecretBytes& other) {
    if (this != &other) {
      Wipe();
      Adopt(other.bytes_);
    }
    return *this;
  }
  // Moves copy and wipe: a moved-from short string may keep its characters in place.
  SecretBytes(SecretBytes&& other) noexcept {
    Adopt(other.bytes_);
    other.Wipe();
  }
  SecretBytes& operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
      Wipe();
      Adopt(other.bytes_);
      other.Wipe();
    }
    return *this;
  }
  ~SecretBytes() { Wipe(); }

  const std::string& str() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }
  std::size_t size() const { return bytes_.size(); }
  const char* data() const { return bytes_.data(); }

 private:
  // The buffer is marked before the bytes arrive in it and released only once they are wiped,
  // before it can go back to the heap.
  void Adopt(const std::string& from) {
    if (from.empty()) return;
    bytes_.reserve(from.size());
    Guard();
    bytes_.assign(from);
  }
  void Guard() { region_.Cover(bytes_.data(), bytes_.capacity() + 1); }
  void Wipe() {
    SecureWipe(bytes_);
    region_.Clear();
  }

  std::string bytes_;
  SecretRegion region_;
};

}  // namespace vm
