// Writes one corpus of the benchmarks, the same bytes on every run and machine: a file of MIB
// MiB, or a folder of COUNT small files (100 to 4,096 bytes of text each).
// usage: write_corpus text|binary|random MIB FILE
//        write_corpus files COUNT FOLDER
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/corpus.h"

namespace {

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) {
    std::perror(path.c_str());
    return false;
  }
  return true;
}

// COUNT files in FOLDER (which must exist), their lengths spread evenly by a fixed sequence.
int WriteFiles(size_t count, const std::string& folder) {
  const std::vector<uint8_t> text = vm::bench::TextCorpus(4 << 20);
  uint32_t state = 1;
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1'103'515'245u + 12'345u;
    const size_t size = 100 + (state >> 8) % 3'997;
    if (at + size > text.size()) at = 0;
    char name[32];
    std::snprintf(name, sizeof name, "/%05zu.txt", i);
    if (!WriteFile(folder + name, text.data() + at, size)) return 1;
    at += size;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s text|binary|random MIB FILE\n       %s files COUNT FOLDER\n",
                 argv[0], argv[0]);
    return 2;
  }
  const size_t number = std::strtoul(argv[2], nullptr, 10);
  if (std::strcmp(argv[1], "files") == 0) return WriteFiles(number, argv[3]);
  const size_t size = number << 20;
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
  return WriteFile(argv[3], data.data(), data.size()) ? 0 : 1;
}
