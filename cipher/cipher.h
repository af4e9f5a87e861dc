// TCipher: the block-cipher base class. It owns the key material, the initial vector, the
// chaining register and the eight chaining modes; concrete ciphers supply the block operations
// and the raw key setup.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "cipher/cipher_exception.h"
#include "cipher/hash.h"
#include "cipher/protection.h"

namespace vm {

enum TCipherMode : uint8_t {
  cmCTS = 0,
  cmCBC = 1,
  cmCFB = 2,
  cmOFB = 3,
  cmECB = 4,
  cmCTSMAC = 5,
  cmCBCMAC = 6,
  cmCFBMAC = 7,
};

// What a cipher class reports about itself, all in bytes.
struct TCipherSizes {
  int32_t BufSize;   // block size
  int32_t KeySize;   // longest key accepted
  int32_t UserSize;  // private area for the key schedule
};

// Off: a raw key longer than the cipher's key size is cut to that size. On: such a key raises
// ECipherException with ErrorCode 2 instead.
inline std::atomic<bool> CheckCipherKeySize{false};

// The hash class a new cipher uses for InitKey: THash_RipeMD128.
const THashClass* DefaultHashClass();

class TCipher : public TProtection {
 public:
  // Wipes the key material (Protect), then releases it and the hash object.
  ~TCipher() override;

  TCipherMode Mode() const { return FMode; }
  void SetMode(TCipherMode mode) { FMode = mode; }

  // The hash object of InitKey, made from HashClass on first use and counted by the cipher.
  THash* Hash();
  const THashClass* HashClass() const { return FHashClass; }
  // Releases the current hash object; null selects the default class.
  void SetHashClass(const THashClass* hashClass);

  int32_t KeySize() const { return FKeySize; }
  int32_t BufSize() const { return FBufSize; }
  bool Initialized() const { return (FFlags & kInitializedFlag) != 0; }
  bool HasHashKey() const { return (FFlags & kHasHashKeyFlag) != 0; }
  // The initial vector and the chaining register, BufSize bytes each.
  const uint8_t* Vector() const { return FVector; }
  const uint8_t* Feedback() const { return FFeedback; }

  // Password-based key setup: hashes `key` (all its bytes, one pass), keys the cipher with
  // min(DigestKeySize, KeySize) digest bytes and `vector` (BufSize bytes, or null for the
  // default vector), encrypts the digest held by the hash object in place and resets the chain.
  void InitKey(const std::string& key, const void* vector = nullptr);

  // Raw key setup of `size` bytes. Every implementation starts with StartInit and ends with
  // FinishInit(vector). The base does nothing.
  virtual void Init(const void* key, int32_t size, const void* vector = nullptr);

  // Code `size` bytes from source to dest in the current mode. source and dest may be the same
  // buffer or must not overlap. Any length is accepted (0 or less leaves everything as it is);
  // the chain carries over to the next call until Done. The MAC modes write nothing and only
  // advance Feedback. An object without a key raises ECipherException with ErrorCode 3.
  void EncodeBuffer(const void* source, void* dest, int32_t size);
  void DecodeBuffer(const void* source, void* dest, int32_t size);

  // Raw coding of one block of BufSize bytes in place with the current key. The base does
  // nothing.
  virtual void EncodeBlock(void* block);
  virtual void DecodeBlock(void* block);

  // Resets the chaining register to the initial vector. When they differed, the register's last
  // value is kept in the work block first.
  virtual void Done();

  // Wipes all key material and clears Initialized and HasHashKey: the four areas are filled
  // with 0xAA, then 0x55; finally Vector and Feedback hold 0xFF and the others 0x00.
  virtual void Protect();

 protected:
  static constexpr int32_t kHasHashKeyFlag = 1 << 0;
  static constexpr int32_t kInitializedFlag = 1 << 1;

  // Allocates the areas at `sizes` and wipes them. The object holds no key yet: a concrete
  // cipher's constructor calls InitKey itself when it is given a password.
  TCipher(const TCipherSizes& sizes, TProtection* protection);

  // Sets (value true) or clears bit `index` of the flags: 0 = HasHashKey, 1 = Initialized.
  virtual void ChangeFlag(int index, bool value);

  // First step of every raw key setup: clears Initialized, wipes the object and returns `size`
  // clamped to 0..KeySize (see CheckCipherKeySize).
  int32_t StartInit(int32_t size);
  // Last step of every key setup: the initial vector is `vector` or, when null, the block
  // encryption of the 0xFF bytes that Protect left in it. The chain starts from it.
  virtual void FinishInit(const void* vector);

  // Codes whole blocks in the CTS mode exactly as EncodeBuffer and DecodeBuffer do block by
  // block, `feedback` being the chaining register; returns how many it coded. The base codes
  // none and leaves them to the block-by-block loop; a cipher with a faster way overrides them.
  virtual int32_t EncodeCtsBlocks(const uint8_t* source, uint8_t* dest, int32_t blocks,
                                  uint8_t* feedback);
  virtual int32_t DecodeCtsBlocks(const uint8_t* source, uint8_t* dest, int32_t blocks,
                                  uint8_t* feedback);

  // The cipher's private area, FUserSize bytes.
  uint8_t* User() { return FUser; }
  const uint8_t* User() const { return FUser; }

  // paEncode and paScramble encode the buffer in place, paDecode decodes it; the chain starts
  // from the initial vector and is reset afterwards. Other actions do nothing.
  void BeginCoding(TPAction action) override;
  void EndCoding(TPAction action) override;
  void CodeChunk(void* buffer, int32_t size, TPAction action) override;

 private:
  void CheckInitialized() const;
  // FBuffer = the encryption of the chaining register: the key stream of the byte modes and of
  // final parts.
  void KeyStreamBlock();
  // OFB codes alike in both directions.
  void CodeOfb(const uint8_t* s, uint8_t* d, int32_t size);
  void CodeEcbFinalPart(const uint8_t* s, uint8_t* d, int32_t size);
  // The final part of fewer than BufSize bytes in the CTS and CBC modes.
  void CodeFinalPart(const uint8_t* s, uint8_t* d, int32_t size);
  void CodeMac(const uint8_t* s, int32_t size);

  TCipherMode FMode = cmCTS;
  THash* FHash = nullptr;
  const THashClass* FHashClass;
  int32_t FKeySize;
  int32_t FBufSize;
  int32_t FUserSize;
  // The four areas live in one allocation, FArea.
  std::unique_ptr<uint8_t[]> FArea;
  std::size_t FAreaSize;
  uint8_t* FBuffer;
  uint8_t* FVector;
  uint8_t* FFeedback;
  uint8_t* FUser;
  int32_t FFlags = 0;
};

}  // namespace vm
