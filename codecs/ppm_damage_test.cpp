// Damaged and hostile PPM streams: the decoder must neither crash, hang nor touch memory outside
// its buffers (run these under the sanitizers), and must report what it can detect with 0.
#include <gtest/gtest.h>

#include <random>

#include "codecs/ppm.h"
#include "codecs/ppm_test_data.h"

namespace vm {
namespace {

using namespace ppm_test;

// Decodes from an exactly sized copy (so reading past the input is caught by the sanitizer)
// into an area that ends right at `capacity`.
int32_t DecodeCopy(const Bytes& stream, size_t capacity) {
  const std::unique_ptr<uint8_t[]> in(new uint8_t[stream.size()]);
  std::copy(stream.begin(), stream.end(), in.get());
  const std::unique_ptr<uint8_t[]> out(new uint8_t[capacity + 1]);
  const int32_t n = PPMDecompressBlock(in.get(), static_cast<int32_t>(stream.size()), out.get(),
                                       static_cast<int32_t>(capacity));
  EXPECT_GE(n, 0);
  EXPECT_LE(n, static_cast<int32_t>(capacity));
  return n;
}

struct StreamCase {
  const char* name;
  Bytes input;
  int order;
  int mib;
};

std::vector<StreamCase> Streams() {
  return {{"text order 2", Text(20'000, 31), 2, 10},
          {"text order 5", Text(20'000, 32), 5, 25},
          {"records order 13", Records(20'000, 33), 13, 100},
          {"varied order 13, 1 MiB", Varied(150'000, 34), 13, 1}};
}

TEST(PPMDamage, EveryTruncationIsRefused) {
  // A whole stream is read to its last byte, so any shorter one runs out of input.
  for (const StreamCase& c : Streams()) {
    SCOPED_TRACE(c.name);
    const Bytes stream = Compress(c.input, c.order, c.mib);
    ASSERT_FALSE(stream.empty());
    // Within the header, near the end (the flush bytes) and spread over the body.
    std::vector<size_t> cuts;
    for (size_t cut = 0; cut < 8; ++cut) cuts.push_back(cut);
    for (size_t cut = stream.size() - 12; cut < stream.size(); ++cut) cuts.push_back(cut);
    for (size_t k = 1; k < 24; ++k) cuts.push_back(stream.size() * k / 24);
    for (size_t cut : cuts) {
      EXPECT_EQ(DecodeCopy(Bytes(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(cut)),
                           c.input.size()),
                0)
          << "cut at " << cut;
    }
  }
}

TEST(PPMDamage, FlippedAndOverwrittenBytesStayInsideTheBuffers) {
  std::mt19937 gen(77);
  for (const StreamCase& c : Streams()) {
    SCOPED_TRACE(c.name);
    const Bytes stream = Compress(c.input, c.order, c.mib);
    ASSERT_FALSE(stream.empty());
    int intact = 0;
    for (int trial = 0; trial < 60; ++trial) {
      Bytes damaged = stream;
      const size_t at = 4 + gen() % (damaged.size() - 4);
      if (trial % 3 == 0) {
        damaged[at] ^= static_cast<uint8_t>(1u << (gen() % 8));
      } else {
        for (size_t i = at; i < std::min(damaged.size(), at + 1 + gen() % 16); ++i) {
          damaged[i] = static_cast<uint8_t>(gen());
        }
      }
      // Both an area of the right size and a larger one: damage may run on past the end.
      const int32_t n = DecodeCopy(damaged, c.input.size());
      DecodeCopy(damaged, c.input.size() * 2);
      if (n == static_cast<int32_t>(c.input.size())) ++intact;
    }
    // A changed byte changes what the decoder sees; hardly any damage can pass unnoticed.
    EXPECT_LT(intact, 60);
  }
}

TEST(PPMDamage, RandomBodiesBehindValidHeaders) {
  std::mt19937 gen(78);
  const struct {
    int order;
    int mib;
  } headers[] = {{2, 1}, {2, 10}, {5, 25}, {13, 100}, {16, 1}, {16, 256}, {3, 2}};
  for (const auto& h : headers) {
    for (int trial = 0; trial < 8; ++trial) {
      Bytes stream = Random(4 + gen() % 3000, gen());
      const uint32_t header =
          0x6000u | static_cast<uint32_t>((h.mib - 1) << 4) | static_cast<uint32_t>(h.order - 1);
      for (int i = 0; i < 4; ++i) stream[i] = static_cast<uint8_t>(header >> (8 * i));
      DecodeCopy(stream, 50'000);
    }
  }
}

}  // namespace
}  // namespace vm
