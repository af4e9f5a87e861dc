#include "cipher/rijndael.h"

#include <cstring>

#include "cipher/aes_block.h"
#include "cipher/bytes.h"

namespace vm {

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
  AesEncryptBlockTable(User(), FRounds, static_cast<uint8_t*>(block));
}

void TCipher_Rijndael::DecodeBlock(void* block) {
  AesDecryptBlockTable(User() + kDecryptionKeysOffset, FRounds, static_cast<uint8_t*>(block));
}

}  // namespace vm
