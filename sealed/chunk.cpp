#include "sealed/chunk.h"

#include <sodium.h>

#include "sealed/sodium_ready.h"

namespace vm::sealed {
namespace {

static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == kTagSize);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == SecretKey::kSize);

using Nonce = uint8_t[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES];

// 15 zero bytes, the index as 8 bytes big-endian, then 1 for the last chunk or 0.
void MakeNonce(uint64_t index, bool last, Nonce nonce) {
  for (int i = 0; i < 15; ++i) nonce[i] = 0;
  for (int i = 0; i < 8; ++i) nonce[15 + i] = static_cast<uint8_t>(index >> (56 - 8 * i));
  nonce[23] = last ? 1 : 0;
}

}  // namespace

void SealChunk(const SecretKey& payloadKey, uint64_t index, bool last, const uint8_t* plain,
               std::size_t size, uint8_t* record) {
  EnsureSodium();
  Nonce nonce;
  MakeNonce(index, last, nonce);
  const uint32_t sealedSize = static_cast<uint32_t>(size + kTagSize);
  for (int i = 0; i < 4; ++i) record[i] = static_cast<uint8_t>(sealedSize >> (8 * i));
  uint8_t* cipherText = record + kRecordLengthSize;
  crypto_aead_xchacha20poly1305_ietf_encrypt_detached(cipherText, cipherText + size, nullptr, plain,
                                                      size, nullptr, 0, nullptr, nonce,
                                                      payloadKey.data());
}

std::optional<uint32_t> SealedSizeOf(const uint8_t* lengthField) {
  const uint32_t size = lengthField[0] | (lengthField[1] << 8) | (lengthField[2] << 16) |
                        (static_cast<uint32_t>(lengthField[3]) << 24);
  if (size < kTagSize || size > kMaxSealedSize) return std::nullopt;
  return size;
}

bool OpenChunk(const SecretKey& payloadKey, uint64_t index, bool last, const uint8_t* sealed,
               std::size_t sealedSize, uint8_t* plain) {
  if (sealedSize < kTagSize) return false;
  EnsureSodium();
  Nonce nonce;
  MakeNonce(index, last, nonce);
  const std::size_t size = sealedSize - kTagSize;
  return crypto_aead_xchacha20poly1305_ietf_decrypt_detached(plain, nullptr, sealed, size,
                                                             sealed + size, nullptr, 0, nonce,
                                                             payloadKey.data()) == 0;
}

}  // namespace vm::sealed
