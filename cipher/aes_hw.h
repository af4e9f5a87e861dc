// AES on one block with the processor's AES instructions, beside the table code of
// aes_block.h. Same round-key layout, same results. Internal to the cipher engine.
#pragma once

#include <cstdint>

namespace vm {

// True when this build and this processor have the AES instructions. Before the answer is
// first computed (static initialisation of other files) it may say false, which only selects
// the table code.
bool AesHardwareAvailable();

// Only to be called when AesHardwareAvailable() is true.
void AesEncryptBlockHardware(const uint8_t* encryptionKeys, int rounds, uint8_t* block);
void AesDecryptBlockHardware(const uint8_t* decryptionKeys, int rounds, uint8_t* block);

// The CTS chain over `blocks` whole blocks from `source` to `dest` (the same memory or apart),
// `feedback` the chaining register before and after: encryption is d = E(s ^ f), then f ^= d;
// decryption is d = D(s) ^ f, then f ^= s. Decryption needs no block's result for the next, so
// it works on eight blocks at a time.
void AesCtsEncryptHardware(const uint8_t* encryptionKeys, int rounds, uint8_t* feedback,
                           const uint8_t* source, uint8_t* dest, int32_t blocks);
void AesCtsDecryptHardware(const uint8_t* decryptionKeys, int rounds, uint8_t* feedback,
                           const uint8_t* source, uint8_t* dest, int32_t blocks);

}  // namespace vm
