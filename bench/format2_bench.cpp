// The two container formats side by side: encoding and decoding at levels 0 and 1 with the
// pipeline's automatic workers, on binary data that the page cache holds. The key derivation of
// format 2 runs once before the timing (one run, one derivation) and is measured on its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/corpus.h"
#include "container/container.h"
#include "sealed/password_key.h"

namespace {

namespace fs = std::filesystem;
constexpr size_t kSize = 256 << 20;

struct Source {
  fs::path dir = fs::temp_directory_path() / ("vm-format2-bench-" + std::to_string(getpid()));
  std::string path = (dir / "source").string();
  Source() {
    fs::create_directories(dir);
    std::ofstream out(path, std::ios::binary);
    const auto piece = vm::bench::BinaryCorpus(16 << 20);
    for (size_t done = 0; done < kSize; done += piece.size()) {
      out.write(reinterpret_cast<const char*>(piece.data()),
                static_cast<std::streamsize>(piece.size()));
    }
  }
  ~Source() { fs::remove_all(dir); }
};

const Source& TheSource() {
  static const Source source;
  return source;
}

vm::ContainerWriteOptions FormatOf(int64_t number) {
  return {number == 2 ? vm::ContainerFormat::kFormat2 : vm::ContainerFormat::kFormat1,
          vm::sealed::kDefaultKdf};
}

void BM_Encode(benchmark::State& state) {
  const std::string container = TheSource().path + ".vma";
  const auto level = static_cast<uint8_t>(state.range(1));
  const vm::ContainerWriteOptions options = FormatOf(state.range(0));
  vm::ECLCompressAndEncryptHugeFile(TheSource().path, container, "bench", level, nullptr, options);
  for (auto _ : state) {
    vm::ECLCompressAndEncryptHugeFile(TheSource().path, container, "bench", level, nullptr,
                                      options);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
  state.SetLabel("format " + std::to_string(state.range(0)));
}

void BM_Decode(benchmark::State& state) {
  const std::string container = TheSource().path + ".l" + std::to_string(state.range(1)) + ".f" +
                                std::to_string(state.range(0));
  vm::ECLCompressAndEncryptHugeFile(TheSource().path, container, "bench",
                                    static_cast<uint8_t>(state.range(1)), nullptr,
                                    FormatOf(state.range(0)));
  const std::string plain = TheSource().path + ".out";
  vm::ECLDecompressAndDecryptHugeFile(container, plain, "bench", nullptr);
  for (auto _ : state) vm::ECLDecompressAndDecryptHugeFile(container, plain, "bench", nullptr);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
  state.SetLabel("format " + std::to_string(state.range(0)));
}

void Formats(benchmark::internal::Benchmark* b) {
  for (int level : {0, 1}) {
    for (int format : {1, 2}) b->Args({format, level});
  }
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

BENCHMARK(BM_Encode)->Apply(Formats);
BENCHMARK(BM_Decode)->Apply(Formats);

// The one-time cost of a run in format 2: one Argon2id derivation at the writer's cost.
void BM_KeyDerivation(benchmark::State& state) {
  const vm::sealed::Salt salt{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(vm::sealed::DerivePasswordKey("bench", salt, vm::sealed::kDefaultKdf));
  }
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
