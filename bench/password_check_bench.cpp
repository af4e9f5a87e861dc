// How fast a container's password check can be tried: one key derivation (a single hash of the
// password, no salt, no work factor), one decryption of the 100-byte check block and its CRC.
// The rate is what a guessing attack gets per core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "cipher/rijndael.h"
#include "container/crc32.h"

namespace {

void BM_PasswordGuess(benchmark::State& state) {
  uint8_t check[100] = {};
  uint64_t n = 0;
  for (auto _ : state) {
    const std::string guess = "guess" + std::to_string(n++);
    vm::TCipher_Rijndael cipher(guess);
    uint8_t block[100];
    cipher.DecodeBuffer(check, block, sizeof(block));
    benchmark::DoNotOptimize(vm::UpdateCRC32(0, block, sizeof(block)));
  }
  state.counters["guesses/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PasswordGuess);

}  // namespace

BENCHMARK_MAIN();
