// The benchmark corpus: reproducible text and binary data, the same on every run and machine.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vm::bench {

// English-like text: words of a fixed list in a skewed distribution, with punctuation and lines.
inline std::vector<uint8_t> TextCorpus(size_t size) {
  static const char* kWords[] = {
      "the",    "of",       "and",     "to",      "in",       "a",           "is",        "that",
      "for",    "it",       "as",      "was",     "with",     "be",          "by",        "on",
      "not",    "he",       "this",    "are",     "or",       "his",         "from",      "at",
      "which",  "but",      "have",    "an",      "had",      "they",        "you",       "were",
      "their",  "one",      "all",     "we",      "can",      "her",         "has",       "there",
      "been",   "if",       "more",    "when",    "will",     "would",       "who",       "so",
      "no",     "password", "file",    "archive", "secure",   "compression", "encrypted", "window",
      "folder", "program",  "setting", "message", "document", "report",      "letter",    "invoice",
      "summer"};
  constexpr size_t kCount = sizeof(kWords) / sizeof(kWords[0]);
  std::mt19937 gen(20261224);
  std::geometric_distribution<size_t> pick(0.08);
  std::vector<uint8_t> out;
  out.reserve(size + 32);
  size_t line = 0;
  while (out.size() < size) {
    const std::string word = kWords[pick(gen) % kCount];
    out.insert(out.end(), word.begin(), word.end());
    line += word.size() + 1;
    const unsigned r = gen() % 100;
    if (r < 6) out.push_back(',');
    if (r >= 97) out.push_back('.');
    if (line > 72) {
      out.push_back('\n');
      line = 0;
    } else {
      out.push_back(' ');
    }
  }
  out.resize(size);
  return out;
}

// Structured binary: records with counters, small integers and some noise, like a database or
// an executable's data.
inline std::vector<uint8_t> BinaryCorpus(size_t size) {
  std::mt19937 gen(4021);
  std::vector<uint8_t> out;
  out.reserve(size + 64);
  uint32_t counter = 0;
  while (out.size() < size) {
    ++counter;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(counter >> (8 * i)));
    const uint32_t value = gen() % 1000;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(gen() % 4 == 0 ? gen() : 0));
    for (int i = 0; i < 16; ++i) out.push_back(static_cast<uint8_t>("record-field-pad"[i]));
  }
  out.resize(size);
  return out;
}

// Bytes that no method can compress.
inline std::vector<uint8_t> RandomCorpus(size_t size) {
  std::mt19937_64 gen(77);
  std::vector<uint8_t> out((size + 7) / 8 * 8);
  for (size_t i = 0; i < out.size(); i += 8) {
    const uint64_t word = gen();
    for (int k = 0; k < 8; ++k) out[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  out.resize(size);
  return out;
}

}  // namespace vm::bench
