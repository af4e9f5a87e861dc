// The test vectors of docs/container-format-2.md: made from fixed inputs, and read back by the
// container's decoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cipher/test_support.h"
#include "container/container.h"
#include "container/test_support.h"
#include "sealed/chunk.h"
#include "sealed/container_keys.h"
#include "sealed/test_support.h"

namespace vm {
namespace {

using cipher_test::FromHex;
using cipher_test::ToHex;

constexpr char kPassword[] = "correct horse battery staple";
constexpr char kPlain[] = "Attack at dawn.\n";

// Inputs fixed for the vectors: salt 00..0f, file value 20..3f, 2 passes over 64 KiB.
sealed::HeaderFields VectorFields() {
  sealed::HeaderFields fields;
  fields.level = 0;
  fields.kdf = {2, 64};
  fields.salt = sealed::testing::CountingSalt();
  for (std::size_t i = 0; i < fields.fileValue.size(); ++i) {
    fields.fileValue[i] = static_cast<uint8_t>(0x20 + i);
  }
  return fields;
}

const char kPasswordKey[] = "2df47ede6358ed17a9976d4fcedb897a10036d432a4acef17d263bfc98bd20ac";
const char kHeaderKey[] = "962e8ce8c0335990243533f246cf8e08992715622df7a98689da5c1fff76c39e";
const char kPayloadKey[] = "d213d230d3605af29d4cc9ecfb3a6f749ac53f5b76e9f503521b18189942970b";
const char kHeader[] =
    "89564d410d0a1a0a020001010000000002000000400000000001020304050607"
    "08090a0b0c0d0e0f202122232425262728292a2b2c2d2e2f3031323334353637"
    "38393a3b3c3d3e3fc504ee14703677db37ca60c5865622d9628cb95d666ccaf0"
    "5cddc049429c2bfe";
const char kRecord[] =
    "38000000114f9977b404233214d9e416d129dd7e1e2538032955d3789b9c6f13"
    "2d02b8539c9656f3c6d9cf6038b121af3425bd6e9576383be947dcb5";

TEST(SealedVectors, KeysHeaderAndChunkAreTheDocumentedOnes) {
  const sealed::HeaderFields fields = VectorFields();
  const sealed::SecretKey passwordKey =
      sealed::DerivePasswordKey(kPassword, fields.salt, fields.kdf);
  const sealed::FileKeys keys = sealed::DeriveFileKeys(passwordKey, fields.fileValue);
  EXPECT_EQ(ToHex(passwordKey.data(), 32), kPasswordKey);
  EXPECT_EQ(ToHex(keys.header.data(), 32), kHeaderKey);
  EXPECT_EQ(ToHex(keys.payload.data(), 32), kPayloadKey);
  const sealed::HeaderBytes header = sealed::WriteHeader(fields, keys.header);
  EXPECT_EQ(ToHex(header.data(), header.size()), kHeader);
  // The chunk's inner block: the plain text stored (level 0), unencrypted.
  const std::vector<uint8_t> block =
      testing_support::EncodeBlock({kPlain, kPlain + sizeof(kPlain) - 1}, "", 0);
  std::vector<uint8_t> record(sealed::RecordSize(block.size()));
  sealed::SealChunk(keys.payload, 0, true, block.data(), block.size(), record.data());
  EXPECT_EQ(ToHex(record.data(), record.size()), kRecord);
}

TEST(SealedVectors, TheDocumentedContainerDecodes) {
  const std::vector<uint8_t> container = FromHex(std::string(kHeader) + kRecord);
  testing_support::TempDir dir;
  testing_support::WriteAll(dir / "vector.vma", container);
  ECLDecompressAndDecryptHugeFile(dir / "vector.vma", dir / "plain.txt", kPassword, nullptr);
  const std::vector<uint8_t> plain = testing_support::ReadAll(dir / "plain.txt");
  EXPECT_EQ(std::string(plain.begin(), plain.end()), kPlain);
}

}  // namespace
}  // namespace vm
