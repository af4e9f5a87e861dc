// Overwriting of secret bytes in a way the optimiser may not drop.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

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

// A byte string that wipes itself when it goes out of scope; used for password bytes.
class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  SecretBytes(const SecretBytes& other) : bytes_(other.bytes_) {}
  SecretBytes& operator=(const SecretBytes& other) {
    if (this != &other) {
      SecureWipe(bytes_);
      bytes_ = other.bytes_;
    }
    return *this;
  }
  // Moves copy and wipe: a moved-from short string may keep its characters in place.
  SecretBytes(SecretBytes&& other) noexcept : bytes_(other.bytes_) { SecureWipe(other.bytes_); }
  SecretBytes& operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
      SecureWipe(bytes_);
      bytes_ = other.bytes_;
      SecureWipe(other.bytes_);
    }
    return *this;
  }
  ~SecretBytes() { SecureWipe(bytes_); }

  const std::string& str() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }
  std::size_t size() const { return bytes_.size(); }
  const char* data() const { return bytes_.data(); }

 private:
  std::string bytes_;
};

}  // namespace vm
