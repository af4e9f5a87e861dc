#include "sealed/chunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sealed/record_reader.h"

namespace vm::sealed {
namespace {

SecretKey KeyOf(uint8_t fill) {
  SecretKey key;
  std::fill(key.data(), key.data() + SecretKey::kSize, fill);
  return key;
}

std::vector<uint8_t> Seal(const SecretKey& key, uint64_t index, bool last,
                          const std::vector<uint8_t>& plain) {
  std::vector<uint8_t> record(RecordSize(plain.size()));
  SealChunk(key, index, last, plain.data(), plain.size(), record.data());
  return record;
}

// Opens a record's sealed part; nothing when it fails.
std::optional<std::vector<uint8_t>> Open(const SecretKey& key, uint64_t index, bool last,
                                         const std::vector<uint8_t>& record) {
  std::vector<uint8_t> plain(record.size() - RecordSize(0), 0xEE);
  if (!OpenChunk(key, index, last, record.data() + kRecordLengthSize,
                 record.size() - kRecordLengthSize, plain.data())) {
    return std::nullopt;
  }
  return plain;
}

TEST(SealedChunk, OpensOnlyWithItsKeyIndexAndLastFlag) {
  const SecretKey key = KeyOf(1);
  const std::vector<uint8_t> plain = {'c', 'h', 'u', 'n', 'k'};
  const std::vector<uint8_t> record = Seal(key, 5, false, plain);
  ASSERT_EQ(record.size(), 4 + plain.size() + 16);
  EXPECT_EQ(*SealedSizeOf(record.data()), plain.size() + 16);
  EXPECT_EQ(Open(key, 5, false, record), plain);

  EXPECT_FALSE(Open(KeyOf(2), 5, false, record));
  EXPECT_FALSE(Open(key, 4, false, record));
  EXPECT_FALSE(Open(key, 5, true, record));
  EXPECT_FALSE(Open(key, 5 + (uint64_t{1} << 32), false, record));
  EXPECT_TRUE(Open(key, 0, true, Seal(key, 0, true, {})));
}

TEST(SealedChunk, AChangedBitOpensNothingAndDecryptsNothing) {
  const SecretKey key = KeyOf(3);
  const std::vector<uint8_t> plain(100, 'p');
  const std::vector<uint8_t> record = Seal(key, 0, true, plain);
  for (std::size_t i = kRecordLengthSize; i < record.size(); ++i) {
    std::vector<uint8_t> changed = record;
    changed[i] ^= 0x10;
    std::vector<uint8_t> out(plain.size(), 0xEE);
    EXPECT_FALSE(OpenChunk(key, 0, true, changed.data() + 4, changed.size() - 4, out.data()));
    EXPECT_EQ(std::count(out.begin(), out.end(), 'p'), 0) << "byte " << i;
  }
}

TEST(SealedChunk, SealsAndOpensInPlace) {
  const SecretKey key = KeyOf(4);
  const std::vector<uint8_t> plain(1000, 'x');
  std::vector<uint8_t> record(RecordSize(plain.size()));
  std::copy(plain.begin(), plain.end(), record.begin() + kRecordLengthSize);
  SealChunk(key, 9, false, record.data() + kRecordLengthSize, plain.size(), record.data());
  EXPECT_EQ(record, Seal(key, 9, false, plain));
  uint8_t* sealed = record.data() + kRecordLengthSize;
  ASSERT_TRUE(OpenChunk(key, 9, false, sealed, record.size() - 4, sealed));
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), sealed));
}

TEST(SealedChunk, LengthFieldsOutsideTheBoundsAreRefused) {
  const auto sizeOf = [](uint32_t v) {
    const uint8_t field[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    return SealedSizeOf(field);
  };
  EXPECT_FALSE(sizeOf(0));
  EXPECT_FALSE(sizeOf(kTagSize - 1));
  EXPECT_EQ(sizeOf(kTagSize), kTagSize);
  EXPECT_EQ(sizeOf(kMaxSealedSize), kMaxSealedSize);
  EXPECT_FALSE(sizeOf(kMaxSealedSize + 1));
  EXPECT_FALSE(sizeOf(0xFFFFFFFF));
}

// The records of `data`, read through the reader in pieces of at most `piece` bytes.
struct Walk {
  std::vector<std::pair<uint64_t, bool>> records;  // index, last
  RecordReader::Step end;
};
Walk WalkRecords(const std::vector<uint8_t>& data, std::size_t piece = 3) {
  std::size_t at = 0;
  RecordReader reader([&](uint8_t* into, std::size_t size) -> int64_t {
    const std::size_t n = std::min({size, piece, data.size() - at});
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n, into);
    at += n;
    return static_cast<int64_t>(n);
  });
  Walk walk;
  std::vector<uint8_t> sealed;
  uint64_t index = 0;
  bool last = false;
  for (;;) {
    walk.end = reader.Next(&sealed, &index, &last);
    if (walk.end != RecordReader::Step::kRecord) return walk;
    walk.records.push_back({index, last});
  }
}

TEST(RecordReader, NumbersRecordsAndMarksOnlyTheOneThatEndsTheData) {
  const SecretKey key = KeyOf(5);
  std::vector<uint8_t> data;
  for (uint64_t i = 0; i < 3; ++i) {
    const std::vector<uint8_t> record = Seal(key, i, i == 2, std::vector<uint8_t>(i * 7, 'a'));
    data.insert(data.end(), record.begin(), record.end());
  }
  const Walk whole = WalkRecords(data);
  EXPECT_EQ(whole.end, RecordReader::Step::kEnd);
  const std::vector<std::pair<uint64_t, bool>> expected = {{0, false}, {1, false}, {2, true}};
  EXPECT_EQ(whole.records, expected);

  // A cut at a record boundary makes the record before it look last; its seal refuses that.
  const Walk atBoundary = WalkRecords({data.begin(), data.begin() + 20 + 27});
  EXPECT_EQ(atBoundary.records.back(), std::make_pair(uint64_t{1}, true));

  for (std::size_t cut :
       {std::size_t{0}, std::size_t{2}, std::size_t{10}, std::size_t{21}, data.size() - 1}) {
    EXPECT_EQ(WalkRecords({data.begin(), data.begin() + static_cast<std::ptrdiff_t>(cut)}).end,
              RecordReader::Step::kCut)
        << "cut at " << cut;
  }
  std::vector<uint8_t> badLength = data;
  badLength[3] = 0x80;
  EXPECT_EQ(WalkRecords(badLength).end, RecordReader::Step::kBadLength);
}

TEST(RecordReader, ReportsReadErrors) {
  RecordReader reader([](uint8_t*, std::size_t) -> int64_t { return -1; });
  std::vector<uint8_t> sealed;
  uint64_t index;
  bool last;
  EXPECT_EQ(reader.Next(&sealed, &index, &last), RecordReader::Step::kReadError);
}

}  // namespace
}  // namespace vm::sealed
