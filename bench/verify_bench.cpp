// The cost of checking a new container before its original is shredded (VerifyBeforeShred):
// encoding alone against encoding plus the streaming decode and comparison, per level, on an
// 8 MiB text and binary corpus. "check%" is the check's time as a share of the encoding's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/batch_support.h"
#include "bench/corpus.h"
#include "container/container.h"

namespace {

namespace fs = std::filesystem;
constexpr size_t kCorpusSize = 8 << 20;
const char* kCorpora[] = {"text", "binary"};

std::string CorpusFile(int corpus) {
  static const fs::path dir = [] {
    const fs::path d =
        fs::temp_directory_path() / ("vm-verify-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(d);
    for (int c : {0, 1}) {
      const auto data =
          c == 0 ? vm::bench::TextCorpus(kCorpusSize) : vm::bench::BinaryCorpus(kCorpusSize);
      std::ofstream(d / kCorpora[c], std::ios::binary)
          .write(reinterpret_cast<const char*>(data.data()),
                 static_cast<std::streamsize>(data.size()));
    }
    return d;
  }();
  return (dir / kCorpora[corpus]).string();
}

double Seconds(const std::chrono::steady_clock::time_point& since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_EncodeThenCheck(benchmark::State& state) {
  const std::string source = CorpusFile(static_cast<int>(state.range(1)));
  const std::string container = source + ".vma";
  const auto level = static_cast<uint8_t>(state.range(0));
  double encoding = 0, checking = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    vm::ECLCompressAndEncryptHugeFile(source, container, "bench", level, nullptr);
    encoding += Seconds(start);
    const auto checked = std::chrono::steady_clock::now();
    vm::VerifyContainer(container, source, "bench", nullptr);
    checking += Seconds(checked);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCorpusSize));
  state.counters["check%"] = 100.0 * checking / encoding;
  state.SetLabel(kCorpora[state.range(1)]);
  fs::remove(container);
}
BENCHMARK(BM_EncodeThenCheck)
    ->ArgsProduct({{0, 1, 2, 5, 6, 3, 4, 7, 8, 9}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
