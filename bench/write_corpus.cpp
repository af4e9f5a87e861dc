// Writes one corpus of the benchmarks to a file, the same bytes on every run and machine.
// usage: write_corpus text|binary|random MIB FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/corpus.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s text|binary|random MIB FILE\n", argv[0]);
    return 2;
  }
  const size_t size = static_cast<size_t>(std::strtoul(argv[2], nullptr, 10)) << 20;
  std::vector<uint8_t> data;
  if (std::strcmp(argv[1], "text") == 0) {
    data = vm::bench::TextCorpus(size);
  } else if (std::strcmp(argv[1], "binary") == 0) {
    data = vm::bench::BinaryCorpus(size);
  } else if (std::strcmp(argv[1], "random") == 0) {
    data = vm::bench::RandomCorpus(size);
  } else {
    std::fprintf(stderr, "unknown corpus %s\n", argv[1]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr || std::fwrite(data.data(), 1, data.size(), out) != data.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[3]);
    return 1;
  }
  return 0;
}
