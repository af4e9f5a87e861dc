// THash_RipeMD128: RIPEMD-128, the key hash of every password.
#pragma once

#include <cstdint>

#include "cipher/md4.h"

namespace vm {

// Uses the message framing of THash_MD4 and replaces only the compression step.
class THash_RipeMD128 : public THash_MD4 {
 public:
  static constexpr const char* kClassName = "THash_RipeMD128";
  static constexpr int32_t kDigestKeySize = 16;

  using THash_MD4::THash_MD4;

  const char* ClassName() const override { return kClassName; }

 protected:
  void HashBlock(const uint8_t* block) override;
};

}  // namespace vm
