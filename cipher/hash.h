// THash: the base of the hash family that turns a password into key bytes.
#pragma once

#include <cstdint>

#include "cipher/protection.h"

namespace vm {

class THash;

// What the engine needs to know about a hash class without an object of it: its name, its
// digest length and how to make one. Concrete hashes get theirs from HashClassOf<T>.
struct THashClass {
  const char* ClassName;
  int32_t DigestKeySize;
  THash* (*Create)();
};

// The class record of hash class T; its address identifies the class.
template <typename T>
inline constexpr THashClass HashClassOf = {T::kClassName, T::kDigestKeySize,
                                           []() -> THash* { return new T(); }};

// A hash computes its digest between Init and Done; DigestKey then points to DigestKeySize
// bytes that stay valid until the next Init or the object's end.
class THash : public TProtection {
 public:
  using TProtection::TProtection;

  virtual void Init() = 0;
  // Appends `size` bytes; a size of 0 or less does nothing.
  virtual void Calc(const void* data, int32_t size) = 0;
  virtual void Done() = 0;
  virtual uint8_t* DigestKey() = 0;
  virtual int32_t DigestKeySize() const = 0;

 protected:
  // paCalc through CodeBuffer hashes the buffer: Init, Calc, Done. Other actions do nothing.
  void BeginCoding(TPAction action) override;
  void EndCoding(TPAction action) override;
  void CodeChunk(void* buffer, int32_t size, TPAction action) override;
};

}  // namespace vm
