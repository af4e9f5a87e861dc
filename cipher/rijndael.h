// TCipher_Rijndael: AES (FIPS-197) in the cipher framework. A password is hashed with
// RIPEMD-128, so every password key is an AES-128 key.
#pragma once

#include <cstdint>
#include <string>

#include "cipher/cipher.h"

namespace vm {

class TCipher_Rijndael : public TCipher {
 public:
  static constexpr const char* kClassName = "TCipher_Rijndael";

  // Keys the cipher from the password bytes (InitKey) unless `password` is empty; an empty
  // password leaves an object that raises ECipherException (ErrorCode 3) when it codes.
  // `protection` is chained behind the object (counted).
  explicit TCipher_Rijndael(const std::string& password = std::string(),
                            TProtection* protection = nullptr);

  // Block size 16, key size 32; the private area holds the encryption round keys in bytes 0 to
  // 239 and the decryption round keys in bytes 240 to 479.
  static constexpr TCipherSizes CipherSizes() { return {16, 32, 480}; }
  static constexpr int32_t MaxKeySize() { return CipherSizes().KeySize; }

  const char* ClassName() const override { return kClassName; }

  // Raw key setup: `size` is clamped to 0..32; 10 rounds up to 16 bytes, 12 up to 24, 14 above.
  // A key shorter than the round count implies is padded with zero bytes.
  void Init(const void* key, int32_t size, const void* vector = nullptr) override;

  void EncodeBlock(void* block) override;
  void DecodeBlock(void* block) override;

  // 10, 12 or 14 once keyed.
  int32_t Rounds() const { return FRounds; }

 protected:
  // With the processor's AES instructions: the chain in registers, decryption eight blocks at
  // a time.
  int32_t EncodeCtsBlocks(const uint8_t* source, uint8_t* dest, int32_t blocks,
                          uint8_t* feedback) override;
  int32_t DecodeCtsBlocks(const uint8_t* source, uint8_t* dest, int32_t blocks,
                          uint8_t* feedback) override;

 private:
  static constexpr int32_t kDecryptionKeysOffset = 240;

  int32_t FRounds = 10;
};

}  // namespace vm
