#include "cipher/cipher.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/secret_memory.h"
#include "cipher/bytes.h"
#include "cipher/ripemd128.h"

namespace vm {

namespace {

// The areas start on 16-byte boundaries inside their common allocation.
constexpr std::size_t AlignUp(int32_t size) {
  return (static_cast<std::size_t>(size) + 15) & ~std::size_t{15};
}

std::string Format(const char* format, const char* name, int a = 0, int b = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, name, a, b);
  return text;
}

}  // namespace

const THashClass* DefaultHashClass() {
  return &HashClassOf<THash_RipeMD128>;
}

TCipher::TCipher(const TCipherSizes& sizes, TProtection* protection)
    : TProtection(protection),
      FHashClass(DefaultHashClass()),
      FKeySize(sizes.KeySize),
      FBufSize(sizes.BufSize),
      FUserSize(sizes.UserSize) {
  const std::size_t user = AlignUp(FUserSize);
  const std::size_t block = AlignUp(FBufSize);
  FAreaSize = user + 3 * block;
  FArea.reset(new uint8_t[FAreaSize]);
  SecretMemory::Protect(FArea.get(), FAreaSize);  // the key schedule, for the object's life
  FUser = FArea.get();
  FBuffer = FUser + user;
  FVector = FBuffer + block;
  FFeedback = FVector + block;
  TCipher::Protect();
}

TCipher::~TCipher() {
  TCipher::Protect();
  SecretMemory::Release(FArea.get(), FAreaSize);
  if (FHash != nullptr) FHash->Release();
}

THash* TCipher::Hash() {
  if (FHash == nullptr) {
    FHash = FHashClass->Create();
    FHash->AddRef();
  }
  return FHash;
}

void TCipher::SetHashClass(const THashClass* hashClass) {
  FHashClass = hashClass != nullptr ? hashClass : DefaultHashClass();
  if (FHash != nullptr) {
    THash* old = FHash;
    FHash = nullptr;
    old->Release();
  }
}

void TCipher::ChangeFlag(int index, bool value) {
  const int32_t bit = int32_t{1} << index;
  FFlags = value ? (FFlags | bit) : (FFlags & ~bit);
}

void TCipher::Protect() {
  ChangeFlag(0, false);
  ChangeFlag(1, false);
  for (uint8_t pattern : {uint8_t{0xAA}, uint8_t{0x55}}) {
    SecureFill(FVector, pattern, FBufSize);
    SecureFill(FFeedback, pattern, FBufSize);
    SecureFill(FBuffer, pattern, FBufSize);
    SecureFill(FUser, pattern, FUserSize);
  }
  SecureFill(FVector, 0xFF, FBufSize);
  SecureFill(FFeedback, 0xFF, FBufSize);
  SecureFill(FBuffer, 0x00, FBufSize);
  SecureFill(FUser, 0x00, FUserSize);
}

int32_t TCipher::StartInit(int32_t size) {
  ChangeFlag(1, false);
  Protect();
  if (size < 0) size = 0;
  if (size > FKeySize) {
    if (CheckCipherKeySize.load()) {
      throw ECipherException(
          2,
          Format("Length from Encryptionkey is invalid.\r\nKeysize for %s must be to %d-%d bytes",
                 ClassName(), 0, FKeySize));
    }
    size = FKeySize;
  }
  return size;
}

void TCipher::FinishInit(const void* vector) {
  if (vector != nullptr) {
    std::memcpy(FVector, vector, FBufSize);
  } else {
    EncodeBlock(FVector);
  }
  std::memcpy(FFeedback, FVector, FBufSize);
  ChangeFlag(1, true);
}

void TCipher::Init(const void*, int32_t, const void*) {}
int32_t TCipher::EncodeCtsBlocks(const uint8_t*, uint8_t*, int32_t, uint8_t*) {
  return 0;
}
int32_t TCipher::DecodeCtsBlocks(const uint8_t*, uint8_t*, int32_t, uint8_t*) {
  return 0;
}
void TCipher::EncodeBlock(void*) {}
void TCipher::DecodeBlock(void*) {}

void TCipher::InitKey(const std::string& key, const void* vector) {
  THash* hash = Hash();
  hash->Init();
  constexpr std::size_t kChunk = std::numeric_limits<int32_t>::max();
  for (std::size_t done = 0; done < key.size(); done += kChunk) {
    hash->Calc(key.data() + done, static_cast<int32_t>(std::min(kChunk, key.size() - done)));
  }
  hash->Done();
  Init(hash->DigestKey(), std::min(hash->DigestKeySize(), FKeySize), vector);
  // The hash object keeps the digest only in encrypted form.
  EncodeBuffer(hash->DigestKey(), hash->DigestKey(), hash->DigestKeySize());
  Done();
  ChangeFlag(0, true);
}

void TCipher::Done() {
  if (std::memcmp(FFeedback, FVector, FBufSize) != 0) {
    std::memcpy(FBuffer, FFeedback, FBufSize);
    std::memcpy(FFeedback, FVector, FBufSize);
  }
}

void TCipher::CheckInitialized() const {
  if (!Initialized()) {
    throw ECipherException(
        3, Format("%s is not initialized call Init() or InitKey() before.", ClassName()));
  }
}

void TCipher::KeyStreamBlock() {
  std::memcpy(FBuffer, FFeedback, FBufSize);
  EncodeBlock(FBuffer);
}

void TCipher::CodeOfb(const uint8_t* s, uint8_t* d, int32_t size) {
  uint8_t* const f = FFeedback;
  const int32_t bs = FBufSize;
  for (int32_t i = 0; i < size; ++i) {
    KeyStreamBlock();
    d[i] = s[i] ^ FBuffer[0];
    std::memmove(f, f + 1, bs - 1);
    f[bs - 1] = FBuffer[0];
  }
}

// A final part takes a key stream from the chaining register, which ECB leaves as it is, so
// decoding undoes it.
void TCipher::CodeEcbFinalPart(const uint8_t* s, uint8_t* d, int32_t size) {
  KeyStreamBlock();
  XorBytes(d, s, FBuffer, size);
}

void TCipher::CodeFinalPart(const uint8_t* s, uint8_t* d, int32_t size) {
  KeyStreamBlock();
  XorBytes(d, s, FBuffer, size);
  XorBytes(FFeedback, FFeedback, FBuffer, FBufSize);
}

void TCipher::EncodeBuffer(const void* source, void* dest, int32_t size) {
  CheckInitialized();
  if (size <= 0) return;
  const uint8_t* s = static_cast<const uint8_t*>(source);
  uint8_t* d = static_cast<uint8_t*>(dest);
  uint8_t* const f = FFeedback;
  const int32_t bs = FBufSize;
  switch (FMode) {
    case cmCTS: {
      const int32_t fast = EncodeCtsBlocks(s, d, size / bs, f);
      s += fast * bs;
      d += fast * bs;
      size -= fast * bs;
      for (; size >= bs; size -= bs, s += bs, d += bs) {
        XorBytes(d, s, f, bs);
        EncodeBlock(d);
        XorBytes(f, f, d, bs);
      }
      if (size > 0) CodeFinalPart(s, d, size);
      break;
    }
    case cmCBC:
      for (; size >= bs; size -= bs, s += bs, d += bs) {
        XorBytes(d, s, f, bs);
        EncodeBlock(d);
        std::memcpy(f, d, bs);
      }
      if (size > 0) CodeFinalPart(s, d, size);
      break;
    case cmCFB:
      for (int32_t i = 0; i < size; ++i) {
        KeyStreamBlock();
        const uint8_t c = s[i] ^ FBuffer[0];
        std::memmove(f, f + 1, bs - 1);
        f[bs - 1] = c;
        d[i] = c;
      }
      break;
    case cmOFB:
      CodeOfb(s, d, size);
      break;
    case cmECB:
      for (; size >= bs; size -= bs, s += bs, d += bs) {
        if (d != s) std::memcpy(d, s, bs);
        EncodeBlock(d);
      }
      if (size > 0) CodeEcbFinalPart(s, d, size);
      break;
    case cmCTSMAC:
    case cmCBCMAC:
    case cmCFBMAC:
      CodeMac(s, size);
      break;
  }
}

void TCipher::DecodeBuffer(const void* source, void* dest, int32_t size) {
  CheckInitialized();
  if (size <= 0) return;
  const uint8_t* s = static_cast<const uint8_t*>(source);
  uint8_t* d = static_cast<uint8_t*>(dest);
  uint8_t* const f = FFeedback;
  const int32_t bs = FBufSize;
  switch (FMode) {
    case cmCTS: {
      // The work block below is scratch: nothing reads it before it is written again, so the
      // fast path need not leave the last cipher block there.
      const int32_t fast = DecodeCtsBlocks(s, d, size / bs, f);
      s += fast * bs;
      d += fast * bs;
      size -= fast * bs;
      for (; size >= bs; size -= bs, s += bs, d += bs) {
        // The cipher block is needed after the destination, which may be the same memory,
        // has been overwritten; the work block keeps it.
        std::memcpy(FBuffer, s, bs);
        if (d != s) std::memcpy(d, s, bs);
        DecodeBlock(d);
        XorBytes(d, d, f, bs);
        XorBytes(f, f, FBuffer, bs);
      }
      if (size > 0) CodeFinalPart(s, d, size);
      break;
    }
    case cmCBC:
      for (; size >= bs; size -= bs, s += bs, d += bs) {
        std::memcpy(FBuffer, s, bs);
        if (d != s) std::memcpy(d, s, bs);
        DecodeBlock(d);
        XorBytes(d, d, f, bs);
        std::memcpy(f, FBuffer, bs);
      }
      if (size > 0) CodeFinalPart(s, d, size);
      break;
    case cmCFB:
      for (int32_t i = 0; i < size; ++i) {
        KeyStreamBlock();
        const uint8_t c = s[i];
        std::memmove(f, f + 1, bs - 1);
        f[bs - 1] = c;
        d[i] = c ^ FBuffer[0];
      }
      break;
    case cmOFB:
      CodeOfb(s, d, size);
      break;
    case cmECB:
      for (; size >= bs; size -= bs, s += bs, d += bs) {
        if (d != s) std::memcpy(d, s, bs);
        DecodeBlock(d);
      }
      if (size > 0) CodeEcbFinalPart(s, d, size);
      break;
    case cmCTSMAC:
    case cmCBCMAC:
    case cmCFBMAC:
      CodeMac(s, size);
      break;
  }
}

// The MAC modes code alike in both directions and write nothing; the MAC is the chaining
// register. A final part of fewer than BufSize bytes enters the register before the last
// block encryption, so every input byte counts.
void TCipher::CodeMac(const uint8_t* s, int32_t size) {
  uint8_t* const f = FFeedback;
  const int32_t bs = FBufSize;
  switch (FMode) {
    case cmCTSMAC:
      for (; size >= bs; size -= bs, s += bs) {
        XorBytes(FBuffer, s, f, bs);
        EncodeBlock(FBuffer);
        XorBytes(f, f, FBuffer, bs);
      }
      break;
    case cmCBCMAC:
      for (; size >= bs; size -= bs, s += bs) {
        XorBytes(f, f, s, bs);
        EncodeBlock(f);
      }
      break;
    case cmCFBMAC:
      for (int32_t i = 0; i < size; ++i) {
        KeyStreamBlock();
        std::memmove(f, f + 1, bs - 1);
        f[bs - 1] = s[i] ^ FBuffer[0];
      }
      return;
    default:
      return;
  }
  if (size > 0) {
    XorBytes(f, f, s, size);
    KeyStreamBlock();
    XorBytes(f, f, FBuffer, bs);
  }
}

namespace {
bool IsCipherAction(TPAction action) {
  return action == paEncode || action == paDecode || action == paScramble;
}
}  // namespace

void TCipher::BeginCoding(TPAction action) {
  if (IsCipherAction(action)) Done();
}

void TCipher::EndCoding(TPAction action) {
  if (IsCipherAction(action)) Done();
}

void TCipher::CodeChunk(void* buffer, int32_t size, TPAction action) {
  switch (action) {
    case paEncode:
    case paScramble:
      EncodeBuffer(buffer, buffer, size);
      break;
    case paDecode:
      DecodeBuffer(buffer, buffer, size);
      break;
    default:
      break;
  }
}

}  // namespace vm
