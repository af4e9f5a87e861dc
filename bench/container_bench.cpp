// Container encoding and decoding per level on the text and binary corpus (MB/s and ratio),
// CRC-32 throughput, and the peak resident size of a large file's round trip.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/corpus.h"
#include "container/container.h"
#include "container/crc32.h"

namespace {

namespace fs = std::filesystem;
constexpr size_t kCorpusSize = 8 << 20;

struct Files {
  fs::path dir = fs::temp_directory_path() / ("vm-bench-" + std::to_string(getpid()));
  Files() {
    fs::create_directories(dir);
    Write("text", vm::bench::TextCorpus(kCorpusSize));
    Write("binary", vm::bench::BinaryCorpus(kCorpusSize));
  }
  ~Files() { fs::remove_all(dir); }
  void Write(const std::string& name, const std::vector<uint8_t>& data) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
  }
  std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

Files& TheFiles() {
  static Files files;
  return files;
}

const char* kCorpora[] = {"text", "binary"};

void BM_Encode(benchmark::State& state) {
  const std::string source = TheFiles() / kCorpora[state.range(1)];
  const std::string dest = source + ".vma";
  const auto level = static_cast<uint8_t>(state.range(0));
  for (auto _ : state) vm::ECLCompressAndEncryptHugeFile(source, dest, "bench", level, nullptr);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCorpusSize));
  state.counters["ratio%"] = 100.0 * static_cast<double>(fs::file_size(dest)) / kCorpusSize;
  state.SetLabel(kCorpora[state.range(1)]);
}

void BM_Decode(benchmark::State& state) {
  const std::string source = TheFiles() / kCorpora[state.range(1)];
  const std::string container = source + ".l" + std::to_string(state.range(0)) + ".vma";
  const auto level = static_cast<uint8_t>(state.range(0));
  vm::ECLCompressAndEncryptHugeFile(source, container, "bench", level, nullptr);
  for (auto _ : state) {
    vm::ECLDecompressAndDecryptHugeFile(container, source + ".out", "bench", nullptr);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCorpusSize));
  state.SetLabel(kCorpora[state.range(1)]);
}

void Levels(benchmark::internal::Benchmark* b) {
  for (int level : {0, 1, 2, 5, 6, 3, 4, 7, 8, 9}) {
    for (int corpus : {0, 1}) b->Args({level, corpus});
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Encode)->Apply(Levels);
BENCHMARK(BM_Decode)->Apply(Levels);

void BM_UpdateCRC32(benchmark::State& state) {
  const auto data = vm::bench::BinaryCorpus(1 << 20);
  uint32_t crc = 0;
  for (auto _ : state) {
    crc = vm::UpdateCRC32(crc, data.data(), static_cast<int32_t>(data.size()));
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_UpdateCRC32);

// A round trip of a 512 MiB file: the peak resident size must stay within a few chunks.
void BM_LargeFilePeakMemory(benchmark::State& state) {
  const std::string source = TheFiles() / "large";
  {
    std::ofstream out(source, std::ios::binary);
    const auto piece = vm::bench::BinaryCorpus(1 << 20);
    for (int i = 0; i < 512; ++i) {
      out.write(reinterpret_cast<const char*>(piece.data()),
                static_cast<std::streamsize>(piece.size()));
    }
  }
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  for (auto _ : state) {
    vm::ECLCompressAndEncryptHugeFile(source, source + ".vma", "bench", 1, nullptr);
    vm::ECLDecompressAndDecryptHugeFile(source + ".vma", source + ".out", "bench", nullptr);
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  state.counters["peakRSS_MiB"] = static_cast<double>(after.ru_maxrss) / 1024.0;
  state.counters["peakGrowth_MiB"] =
      static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1024.0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * (512LL << 20));
  fs::remove(source);
  fs::remove(source + ".vma");
  fs::remove(source + ".out");
}
BENCHMARK(BM_LargeFilePeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
