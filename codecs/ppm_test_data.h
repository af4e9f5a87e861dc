// Inputs and helpers shared by the PPM tests: reproducible data of the kinds the coder meets,
// file access to the reference streams, and one-call wrappers over the stream functions.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "codecs/ppm.h"
#include "codecs/ppm_stream.h"

namespace vm::ppm_test {

using Bytes = std::vector<uint8_t>;

// English-like words with punctuation and line breaks.
inline Bytes Text(size_t size, uint32_t seed = 1) {
  static const char* kWords[] = {"the",   "vault", "of",   "and",    "password", "a",     "file",
                                 "to",    "in",    "is",   "key",    "that",     "block", "it",
                                 "with",  "for",   "data", "stream", "model",    "was",   "on",
                                 "order", "by",    "this", "which",  "context",  "be",    "from"};
  std::mt19937 gen(seed);
  std::geometric_distribution<int> pick(0.12);
  Bytes out;
  while (out.size() < size) {
    const char* w = kWords[pick(gen) % std::size(kWords)];
    out.insert(out.end(), w, w + std::strlen(w));
    const uint32_t r = gen() % 16;
    out.push_back(r == 0 ? '.' : r == 1 ? ',' : r == 2 ? '\n' : ' ');
  }
  out.resize(size);
  return out;
}

// Fixed-size records with counters, small integers and flags, as in a binary file format.
inline Bytes Records(size_t size, uint32_t seed = 2) {
  std::mt19937 gen(seed);
  Bytes out;
  for (uint32_t id = 0; out.size() < size; ++id) {
    const uint32_t fields[4] = {id, static_cast<uint32_t>(1000 + gen() % 50),
                                gen() % 7 == 0 ? 0xFFFFFFFFu : 0, static_cast<uint32_t>(gen())};
    for (uint32_t f : fields) {
      for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(f >> (8 * k)));
    }
  }
  out.resize(size);
  return out;
}

inline Bytes Random(size_t size, uint32_t seed = 3) {
  std::mt19937 gen(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<uint8_t>(gen());
  return out;
}

// Stretches of text, records and noise in turn: many distinct contexts, so a small model fills.
inline Bytes Varied(size_t size, uint32_t seed = 4) {
  Bytes out;
  for (uint32_t part = 0; out.size() < size; ++part) {
    const Bytes piece = part % 3 == 0   ? Text(60'000, seed + part)
                        : part % 3 == 1 ? Records(40'000, seed + part)
                                        : Random(20'000, seed + part);
    out.insert(out.end(), piece.begin(), piece.end());
  }
  out.resize(size);
  return out;
}

inline Bytes ReadTestFile(const std::string& name) {
  std::ifstream in(std::string(VM_TESTDATA_DIR) + "/ppm/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Room the block codec gives a sub-block's stream.
inline size_t StreamRoom(size_t length) {
  return length + length / 20 + 50;
}

inline Bytes Compress(const Bytes& in, int order, int mib, ppm::StreamStats* stats = nullptr,
                      PPMWorkspace* workspace = nullptr) {
  Bytes out(StreamRoom(in.size()));
  const int32_t n = ppm::CompressStream(in.data(), static_cast<int32_t>(in.size()), out.data(),
                                        static_cast<int32_t>(out.size()), order, mib, stats,
                                        workspace);
  out.resize(static_cast<size_t>(n));
  return out;
}

// Decodes into an area of `capacity` bytes; returns what was produced (empty on failure).
inline Bytes Decompress(const Bytes& stream, size_t capacity, ppm::StreamStats* stats = nullptr,
                        PPMWorkspace* workspace = nullptr) {
  Bytes out(capacity);
  const int32_t n = ppm::DecompressStream(stream.data(), static_cast<int32_t>(stream.size()),
                                          out.data(), static_cast<int32_t>(out.size()), stats,
                                          workspace);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace vm::ppm_test
