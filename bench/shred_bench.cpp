// Throughput of the overwriting passes through the real write-through, cache-bypassing file
// path: one random pass (the lowest level) and the fixed-byte passes of the normal level, per
// pass. VM_BENCH_DIR names the folder to write in (default: the current folder), VM_BENCH_MIB
// the file size in MiB (default 64). bench/shred_vs_dd.sh prints the figures beside dd's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shredder/file_shredder.h"

namespace {

namespace fs = std::filesystem;

std::string BenchFolder() {
  const char* dir = std::getenv("VM_BENCH_DIR");
  return dir && *dir ? dir : ".";
}

int64_t BenchBytes() {
  const char* mib = std::getenv("VM_BENCH_MIB");
  const long value = mib ? std::strtol(mib, nullptr, 10) : 0;
  return (value > 0 ? value : 64) * int64_t{1024 * 1024};
}

void OverwritePass(benchmark::State& state, vm::TSecurityLevel level, int passes) {
  const std::string path = BenchFolder() + "/vm-shred-bench-" + std::to_string(::getpid()) + ".tmp";
  const int64_t bytes = BenchBytes();
  vm::TFileShredder shredder;
  shredder.SetSecurityLevel(level);
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(path, std::ios::binary).put('x');
    fs::resize_file(path, static_cast<std::uintmax_t>(bytes));
    state.ResumeTiming();
    if (!shredder.DeleteFile(path)) state.SkipWithError("the file was not deleted");
  }
  state.SetBytesProcessed(state.iterations() * bytes * passes);
}

BENCHMARK_CAPTURE(OverwritePass, random, vm::slLowest, 1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OverwritePass, fixed_byte, vm::slNormal, 7)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
