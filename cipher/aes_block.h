// AES (FIPS-197) on one 16-byte block with the 32-bit lookup tables. Internal to the cipher
// engine; TCipher_Rijndael is the public face.
//
// Round keys are 16 bytes each, in FIPS-197 byte order: `rounds` + 1 of them. The decryption
// keys are those of the equivalent inverse cipher in the same order: keys 0 and `rounds` as for
// encryption, keys 1 to `rounds` - 1 passed through InvMixColumns.
#pragma once

#include <cstdint>

namespace vm {

// Expands the key of 4 * (rounds - 6) bytes at `key` (rounds: 10, 12 or 14) into the
// encryption keys and the decryption keys, 16 * (rounds + 1) bytes each.
void AesExpandKey(const uint8_t* key, int rounds, uint8_t* encryptionKeys, uint8_t* decryptionKeys);

// Encrypts or decrypts the block in place.
void AesEncryptBlockTable(const uint8_t* encryptionKeys, int rounds, uint8_t* block);
void AesDecryptBlockTable(const uint8_t* decryptionKeys, int rounds, uint8_t* block);

}  // namespace vm
