#include "cipher/aes_hw.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VM_AES_HW 1
#else
#define VM_AES_HW 0
#endif

namespace vm {

#if VM_AES_HW

namespace {

bool Detect() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse2");
}

__attribute__((target("sse2"))) inline __m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

}  // namespace

bool AesHardwareAvailable() {
  static const bool available = Detect();
  return available;
}

__attribute__((target("aes,sse2"))) void AesEncryptBlockHardware(const uint8_t* rk, int rounds,
                                                                 uint8_t* block) {
  __m128i s = _mm_xor_si128(Load(block), Load(rk));
  for (int r = 1; r < rounds; ++r) s = _mm_aesenc_si128(s, Load(rk + 16 * r));
  s = _mm_aesenclast_si128(s, Load(rk + 16 * rounds));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(block), s);
}

// The decryption keys are those of the equivalent inverse cipher, which is what AESDEC expects.
__attribute__((target("aes,sse2"))) void AesDecryptBlockHardware(const uint8_t* dk, int rounds,
                                                                 uint8_t* block) {
  __m128i s = _mm_xor_si128(Load(block), Load(dk + 16 * rounds));
  for (int r = rounds - 1; r > 0; --r) s = _mm_aesdec_si128(s, Load(dk + 16 * r));
  s = _mm_aesdeclast_si128(s, Load(dk));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(block), s);
}

__attribute__((target("aes,sse2"))) void AesCtsEncryptHardware(const uint8_t* rk, int rounds,
                                                               uint8_t* feedback,
                                                               const uint8_t* source, uint8_t* dest,
                                                               int32_t blocks) {
  // The keys stay in registers; each block waits for the one before, so the rate is the
  // latency of one block's rounds.
  __m128i keys[15];
  for (int r = 0; r <= rounds; ++r) keys[r] = Load(rk + 16 * r);
  __m128i f = Load(feedback);
  for (int32_t i = 0; i < blocks; ++i, source += 16, dest += 16) {
    __m128i s = _mm_xor_si128(_mm_xor_si128(Load(source), f), keys[0]);
    for (int r = 1; r < rounds; ++r) s = _mm_aesenc_si128(s, keys[r]);
    s = _mm_aesenclast_si128(s, keys[rounds]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), s);
    f = _mm_xor_si128(f, s);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(feedback), f);
}

__attribute__((target("aes,sse2"))) void AesCtsDecryptHardware(const uint8_t* dk, int rounds,
                                                               uint8_t* feedback,
                                                               const uint8_t* source, uint8_t* dest,
                                                               int32_t blocks) {
  constexpr int kLanes = 8;
  __m128i keys[15];
  for (int r = 0; r <= rounds; ++r) keys[r] = Load(dk + 16 * r);
  __m128i f = Load(feedback);
  int32_t i = 0;
  for (; i + kLanes <= blocks; i += kLanes, source += 16 * kLanes, dest += 16 * kLanes) {
    __m128i c[kLanes];
    __m128i p[kLanes];
    for (int j = 0; j < kLanes; ++j) {
      c[j] = Load(source + 16 * j);
      p[j] = _mm_xor_si128(c[j], keys[rounds]);
    }
    for (int r = rounds - 1; r > 0; --r) {
      for (int j = 0; j < kLanes; ++j) p[j] = _mm_aesdec_si128(p[j], keys[r]);
    }
    for (int j = 0; j < kLanes; ++j) {
      p[j] = _mm_xor_si128(_mm_aesdeclast_si128(p[j], keys[0]), f);
      f = _mm_xor_si128(f, c[j]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 16 * j), p[j]);
    }
  }
  for (; i < blocks; ++i, source += 16, dest += 16) {
    const __m128i c = Load(source);
    __m128i p = _mm_xor_si128(c, keys[rounds]);
    for (int r = rounds - 1; r > 0; --r) p = _mm_aesdec_si128(p, keys[r]);
    p = _mm_xor_si128(_mm_aesdeclast_si128(p, keys[0]), f);
    f = _mm_xor_si128(f, c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), p);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(feedback), f);
}

#else

bool AesHardwareAvailable() {
  return false;
}
void AesEncryptBlockHardware(const uint8_t*, int, uint8_t*) {}
void AesDecryptBlockHardware(const uint8_t*, int, uint8_t*) {}
void AesCtsEncryptHardware(const uint8_t*, int, uint8_t*, const uint8_t*, uint8_t*, int32_t) {}
void AesCtsDecryptHardware(const uint8_t*, int, uint8_t*, const uint8_t*, uint8_t*, int32_t) {}

#endif

}  // namespace vm
