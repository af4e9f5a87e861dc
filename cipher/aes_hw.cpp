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

#else

bool AesHardwareAvailable() {
  return false;
}
void AesEncryptBlockHardware(const uint8_t*, int, uint8_t*) {}
void AesDecryptBlockHardware(const uint8_t*, int, uint8_t*) {}

#endif

}  // namespace vm
