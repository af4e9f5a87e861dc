// Speed of the cipher engine: raw AES blocks, the container's chaining mode over a 1 MiB
// buffer, and the set-up of one keyed object, which the container pays once per block.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cipher/aes_block.h"
#include "cipher/rijndael.h"

namespace {

constexpr int32_t kBufferSize = 1 << 20;

std::vector<uint8_t> SampleBuffer() {
  std::vector<uint8_t> buffer(kBufferSize);
  uint32_t x = 12345;
  for (uint8_t& b : buffer) {
    x = x * 1103515245 + 12345;
    b = static_cast<uint8_t>(x >> 24);
  }
  return buffer;
}

// Runs `code` over the sample buffer in every iteration and reports bytes per second.
template <typename Code>
void MeasureOverBuffer(benchmark::State& state, Code&& code) {
  std::vector<uint8_t> buffer = SampleBuffer();
  for (auto _ : state) {
    code(buffer.data());
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBufferSize);
}

// Block by block through a keyed object, or through the table code alone (which runs where the
// processor lacks AES instructions).
template <typename Block>
void MeasureBlocks(benchmark::State& state, Block&& block) {
  MeasureOverBuffer(state, [&](uint8_t* data) {
    for (int32_t at = 0; at < kBufferSize; at += 16) block(data + at);
  });
}

struct TableKeys {
  uint8_t encryption[240], decryption[240];
  TableKeys() {
    const std::vector<uint8_t> key(16, 0x42);
    vm::AesExpandKey(key.data(), 10, encryption, decryption);
  }
};

void BM_AesEncodeBlock(benchmark::State& state) {
  vm::TCipher_Rijndael cipher("benchmark password");
  MeasureBlocks(state, [&](uint8_t* b) { cipher.EncodeBlock(b); });
}
BENCHMARK(BM_AesEncodeBlock);

void BM_AesDecodeBlock(benchmark::State& state) {
  vm::TCipher_Rijndael cipher("benchmark password");
  MeasureBlocks(state, [&](uint8_t* b) { cipher.DecodeBlock(b); });
}
BENCHMARK(BM_AesDecodeBlock);

void BM_AesEncodeBlockTable(benchmark::State& state) {
  const TableKeys keys;
  MeasureBlocks(state, [&](uint8_t* b) { vm::AesEncryptBlockTable(keys.encryption, 10, b); });
}
BENCHMARK(BM_AesEncodeBlockTable);

void BM_AesDecodeBlockTable(benchmark::State& state) {
  const TableKeys keys;
  MeasureBlocks(state, [&](uint8_t* b) { vm::AesDecryptBlockTable(keys.decryption, 10, b); });
}
BENCHMARK(BM_AesDecodeBlockTable);

// One fresh object per buffer, coded in place: the container's pattern.
void BM_CtsEncodeBuffer(benchmark::State& state) {
  MeasureOverBuffer(state, [](uint8_t* data) {
    vm::TCipher_Rijndael cipher("benchmark password");
    cipher.EncodeBuffer(data, data, kBufferSize);
  });
}
BENCHMARK(BM_CtsEncodeBuffer);

void BM_CtsDecodeBuffer(benchmark::State& state) {
  MeasureOverBuffer(state, [](uint8_t* data) {
    vm::TCipher_Rijndael cipher("benchmark password");
    cipher.DecodeBuffer(data, data, kBufferSize);
  });
}
BENCHMARK(BM_CtsDecodeBuffer);

// Hash of the password, key schedule, two block encryptions, wiping and release.
void BM_CreateKeyedObject(benchmark::State& state) {
  const std::string password = "benchmark password";
  for (auto _ : state) {
    vm::TCipher_Rijndael cipher(password);
    benchmark::DoNotOptimize(cipher.Vector());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateKeyedObject);

}  // namespace

BENCHMARK_MAIN();
