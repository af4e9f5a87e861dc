#include "cipher/rijndael.h"

#include <cstring>

#include "cipher/aes_block.h"
#include "cipher/aes_hw.h"
#include "cipher/bytes.h"

namespace vm {

namespace {

// Chosen once; both paths give the same results from the same round keys.
const bool kUseAesInstructions = AesHardwareAvailable();

}  // namespace

TCipher_Rijndael::TCipher_Rijndael(const std::string& password, TProtection* protection)
    : TCipher(CipherSizes(), protection) {
  if (!password.empty()) InitKey(password);
}

void TCipher_Rijndael::Init(const void* key, int32_t size, const void* vector) {
  size = StartInit(size);
  FRounds = size <= 16 ? 10 : (size > 24 ? 14 : 12);
  uint8_t padded[32] = {};
  if (size > 0) std::memcpy(padded, key, size);
  AesExpandKey(padded, FRounds, User(), User() + kDecryptionKeysOffset);
  SecureFill(padded, 0, sizeof padded);
  FinishInit(vector);
}

void TCipher_Rijndael::EncodeBlock(void* block) {
  uint8_t* b = static_cast<uint8_t*>(block);
  if (kUseAesInstructions) {
    AesEncryptBlockHardware(User(), FRounds, b);
  } else {
    AesEncryptBlockTable(User(), FRounds, b);
  }
}

void TCipher_Rijndael::DecodeBlock(void* block) {
  uint8_t* b = static_cast<uint8_t*>(block);
  if (kUseAesInstructions) {
    AesDecryptBlockHardware(User() + kDecryptionKeysOffset, FRounds, b);
  } else {
    AesDecryptBlockTable(User() + kDecryptionKeysOffset, FRounds, b);
  }
}

int32_t TCipher_Rijndael::EncodeCtsBlocks(const uint8_t* source, uint8_t* dest, int32_t blocks,
                                          uint8_t* feedback) {
  if (!kUseAesInstructions) return 0;
  AesCtsEncryptHardware(User(), FRounds, feedback, source, dest, blocks);
  return blocks;
}

int32_t TCipher_Rijndael::DecodeCtsBlocks(const uint8_t* source, uint8_t* dest, int32_t blocks,
                                          uint8_t* feedback) {
  if (!kUseAesInstructions) return 0;
  AesCtsDecryptHardware(User() + kDecryptionKeysOffset, FRounds, feedback, source, dest, blocks);
  return blocks;
}

}  // namespace vm
