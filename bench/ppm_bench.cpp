// The PPM coder at compression levels 6, 3 and 4 beside libbzip2 (block size 9) and zlib
// (level 9) on the benchmark corpus: compression and decompression speed and compressed size.
// The PPM levels code in sub-blocks of their chunk size, as the block codec does; bzip2 and
// zlib take the whole buffer (their blocks and window are far smaller than a chunk anyway).
// After the benchmark rows a table puts the codecs side by side per corpus.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/corpus.h"
#include "codecs/bzip2_codec.h"
#include "codecs/ppm.h"
#include "codecs/zlib_codec.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kCorpusSize = 8 << 20;

// A compressed corpus: one part per sub-block (one part for bzip2 and zlib).
struct Packed {
  std::vector<Bytes> parts;
  size_t Size() const {
    size_t n = 0;
    for (const Bytes& p : parts) n += p.size();
    return n;
  }
};

struct Codec {
  const char* name;
  enum Kind { kPpm, kBzip2, kZlib } kind;
  int parameter;  // PPM order, bzip2 block size, zlib level
  int mib;
  size_t chunk;
};

const Codec kCodecs[] = {
    {"PPM level 6 (order 2, 10 MiB)", Codec::kPpm, 2, 10, 524'288},
    {"PPM level 3 (order 5, 25 MiB)", Codec::kPpm, 5, 25, 1'048'576},
    {"PPM level 4 (order 13, 100 MiB)", Codec::kPpm, 13, 100, 1'572'864},
    {"bzip2 block size 9", Codec::kBzip2, 9, 0, 0},
    {"zlib level 9", Codec::kZlib, 9, 0, 0},
};
constexpr int kCodecCount = sizeof(kCodecs) / sizeof(kCodecs[0]);

const char* kCorpusNames[] = {"text", "binary"};

const Bytes& Corpus(int index) {
  static const Bytes text = vm::bench::TextCorpus(kCorpusSize);
  static const Bytes binary = vm::bench::BinaryCorpus(kCorpusSize);
  return index == 0 ? text : binary;
}

Packed Compress(const Codec& codec, const Bytes& data) {
  Packed packed;
  switch (codec.kind) {
    case Codec::kPpm:
      for (size_t at = 0; at < data.size(); at += codec.chunk) {
        const size_t n = std::min(codec.chunk, data.size() - at);
        Bytes part(n + n / 20 + 50);
        const int32_t written =
            vm::PPMCompressBlock(data.data() + at, static_cast<int32_t>(n), part.data(),
                                 static_cast<int32_t>(part.size()), codec.parameter, codec.mib);
        if (written <= 0) throw std::runtime_error("PPM compression failed");
        part.resize(static_cast<size_t>(written));
        packed.parts.push_back(std::move(part));
      }
      break;
    case Codec::kBzip2:
    case Codec::kZlib: {
      const auto size = static_cast<int32_t>(data.size());
      static vm::CodecMemory memory;
      Bytes part(static_cast<size_t>(codec.kind == Codec::kBzip2 ? vm::BZCompressBound(size)
                                                                 : vm::ZCompressBound(size)));
      const int64_t written =
          codec.kind == Codec::kBzip2
              ? vm::BZCompressInto(data.data(), size, codec.parameter, part.data(), memory)
              : vm::ZCompressInto(data.data(), size, codec.parameter, part.data(), memory);
      if (written <= 0) throw std::runtime_error("compression failed");
      part.resize(static_cast<size_t>(written));
      packed.parts.push_back(std::move(part));
      break;
    }
  }
  return packed;
}

// Decompresses into `out`, which holds the whole corpus and one byte more (a stream that fills
// its area is taken for one that holds more).
void Decompress(const Codec& codec, const Packed& packed, Bytes& out) {
  const size_t plainSize = out.size() - 1;
  switch (codec.kind) {
    case Codec::kPpm: {
      size_t at = 0;
      for (const Bytes& part : packed.parts) {
        const size_t n = std::min(codec.chunk, plainSize - at);
        const int32_t made = vm::PPMDecompressBlock(part.data(), static_cast<int32_t>(part.size()),
                                                    out.data() + at, static_cast<int32_t>(n));
        if (made != static_cast<int32_t>(n)) throw std::runtime_error("PPM decompression failed");
        at += n;
      }
      break;
    }
    case Codec::kBzip2:
    case Codec::kZlib: {
      static vm::CodecMemory memory;
      const Bytes& part = packed.parts[0];
      const auto size = static_cast<int32_t>(part.size());
      const auto room = static_cast<int64_t>(out.size());
      const int64_t made =
          codec.kind == Codec::kBzip2
              ? vm::BZDecompressInto(part.data(), size, out.data(), room, memory)
              : vm::ZDecompressInto(part.data(), size, out.data(), room, memory);
      if (made != static_cast<int64_t>(plainSize)) throw std::runtime_error("decompression failed");
      break;
    }
  }
}

// Per corpus and codec: compressed size and the speeds of the last run of each benchmark.
struct Result {
  size_t size = 0;
  double compressMBs = 0;
  double decompressMBs = 0;
};
std::map<std::pair<int, int>, Result> g_results;

double MBPerSecond(size_t bytes, int64_t iterations, std::chrono::steady_clock::duration spent) {
  const double seconds = std::chrono::duration<double>(spent).count();
  return seconds > 0 ? static_cast<double>(bytes) * static_cast<double>(iterations) / 1e6 / seconds
                     : 0;
}

void BM_Compress(benchmark::State& state) {
  const Codec& codec = kCodecs[state.range(0)];
  const Bytes& data = Corpus(static_cast<int>(state.range(1)));
  size_t size = 0;
  std::chrono::steady_clock::duration spent{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const Packed packed = Compress(codec, data);
    spent += std::chrono::steady_clock::now() - start;
    size = packed.Size();
    benchmark::DoNotOptimize(packed.parts.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
  state.counters["size"] = static_cast<double>(size);
  state.counters["ratio%"] = 100.0 * static_cast<double>(size) / static_cast<double>(data.size());
  state.SetLabel(std::string(codec.name) + ", " + kCorpusNames[state.range(1)]);
  Result& r = g_results[{static_cast<int>(state.range(1)), static_cast<int>(state.range(0))}];
  r.size = size;
  r.compressMBs = MBPerSecond(data.size(), state.iterations(), spent);
}

void BM_Decompress(benchmark::State& state) {
  const Codec& codec = kCodecs[state.range(0)];
  const Bytes& data = Corpus(static_cast<int>(state.range(1)));
  const Packed packed = Compress(codec, data);
  Bytes out(data.size() + 1);
  std::chrono::steady_clock::duration spent{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Decompress(codec, packed, out);
    spent += std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(out.data());
  }
  if (!std::equal(data.begin(), data.end(), out.begin())) {
    state.SkipWithError("round trip differs");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
  state.SetLabel(std::string(codec.name) + ", " + kCorpusNames[state.range(1)]);
  g_results[{static_cast<int>(state.range(1)), static_cast<int>(state.range(0))}].decompressMBs =
      MBPerSecond(data.size(), state.iterations(), spent);
}

void CodecsAndCorpora(benchmark::internal::Benchmark* b) {
  for (int corpus = 0; corpus < 2; ++corpus) {
    for (int codec = 0; codec < kCodecCount; ++codec) b->Args({codec, corpus});
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Compress)->Apply(CodecsAndCorpora);
BENCHMARK(BM_Decompress)->Apply(CodecsAndCorpora);

void PrintTable() {
  if (g_results.empty()) return;
  std::printf("\n%-8s %-34s %12s %8s %16s %18s\n", "corpus", "codec", "size", "ratio%",
              "compress MB/s", "decompress MB/s");
  for (const auto& [key, r] : g_results) {
    std::printf("%-8s %-34s %12zu %8.2f %16.2f %18.2f\n", kCorpusNames[key.first],
                kCodecs[key.second].name, r.size,
                100.0 * static_cast<double>(r.size) / static_cast<double>(kCorpusSize),
                r.compressMBs, r.decompressMBs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  return 0;
}
