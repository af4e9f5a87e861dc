#include "sealed/header.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sealed/container_keys.h"
#include "sealed/test_support.h"

namespace vm::sealed {
namespace {

using testing::kFastKdf;

void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(SealedHeader, NewHeaderOpensWithItsPasswordOnly) {
  PasswordKeyCache cache;
  FileKeys written;
  const HeaderBytes header = NewHeader("secret", 7, kFastKdf, cache, &written);

  HeaderFields fields;
  FileKeys read;
  ASSERT_EQ(OpenHeader(header, "secret", cache, &fields, &read), HeaderCheck::kOpened);
  EXPECT_EQ(fields.level, 7);
  EXPECT_EQ(fields.kdf, kFastKdf);
  EXPECT_EQ(std::memcmp(read.payload.data(), written.payload.data(), SecretKey::kSize), 0);
  EXPECT_EQ(OpenHeader(header, "Secret", cache, &fields, &read), HeaderCheck::kWrongPassword);
  EXPECT_EQ(OpenHeader(header, "", cache, &fields, &read), HeaderCheck::kWrongPassword);
}

TEST(SealedHeader, EveryChangedByteIsRefusedOrFailsItsTag) {
  PasswordKeyCache cache;
  FileKeys keys;
  const HeaderBytes header = NewHeader("pw", 0, kFastKdf, cache, &keys);
  for (std::size_t i = 0; i < kHeaderSize; ++i) {
    for (uint8_t bit : {0x01, 0x80}) {
      HeaderBytes changed = header;
      changed[i] ^= bit;
      HeaderFields fields;
      FileKeys opened;
      EXPECT_NE(OpenHeader(changed, "pw", cache, &fields, &opened), HeaderCheck::kOpened)
          << "byte " << i << " bit " << int(bit);
    }
  }
}

TEST(SealedHeader, HostileOrForeignHeadersAreRefusedBeforeAnyDerivation) {
  PasswordKeyCache cache;
  FileKeys keys;
  const HeaderBytes good = NewHeader("pw", 0, kFastKdf, cache, &keys);
  const uint64_t before = cache.derivations();
  struct Case {
    const char* what;
    std::size_t offset;
    uint32_t value;  // written as 4 bytes, or 1 byte where `oneByte`
    bool oneByte;
  };
  const Case cases[] = {
      {"magic", 1, 'W', true},
      {"version 3", kVersionOffset, 3, true},
      {"other cipher", kAeadOffset, 2, true},
      {"other derivation", kKdfOffset, 2, true},
      {"level 10", kLevelOffset, 10, true},
      {"reserved byte", kReservedOffset + 2, 1, true},
      {"no pass", kPassesOffset, 0, false},
      {"a billion passes", kPassesOffset, 1'000'000'000, false},
      {"one pass too many", kPassesOffset, kMaxPasses + 1, false},
      {"64 GiB", kMemoryOffset, 64u * 1024 * 1024, false},
      {"1 KiB over the bound", kMemoryOffset, kMaxMemoryKiB + 1, false},
      {"too little memory", kMemoryOffset, kMinMemoryKiB - 1, false},
  };
  for (const Case& c : cases) {
    HeaderBytes hostile = good;
    if (c.oneByte) {
      hostile[c.offset] = static_cast<uint8_t>(c.value);
    } else {
      PutU32(hostile.data() + c.offset, c.value);
    }
    HeaderFields fields;
    EXPECT_FALSE(ParseHeader(hostile)) << c.what;
    EXPECT_EQ(OpenHeader(hostile, "pw", cache, &fields, &keys), HeaderCheck::kRefused) << c.what;
  }
  EXPECT_EQ(cache.derivations(), before);
}

TEST(SealedHeader, ALoweredCostLimitRefusesDearerHeaders) {
  PasswordKeyCache cache;
  FileKeys keys;
  const HeaderBytes cheap = NewHeader("pw", 0, kFastKdf, cache, &keys);
  const HeaderBytes dearer = NewHeader("pw", 0, {2, 1024}, cache, &keys);
  LimitReadingCost({1, 512});
  EXPECT_TRUE(ParseHeader(cheap));
  EXPECT_FALSE(ParseHeader(dearer));
  LimitReadingCost({kMaxPasses + 5, kMaxMemoryKiB * 2});  // never above the format's bounds
  EXPECT_TRUE(ParseHeader(dearer));
  HeaderBytes hostile = dearer;
  PutU32(hostile.data() + kMemoryOffset, kMaxMemoryKiB + 1);
  EXPECT_FALSE(ParseHeader(hostile));
}

TEST(SealedHeader, MagicIsTellable) {
  EXPECT_TRUE(HasSealedMagic(kMagic, sizeof(kMagic)));
  EXPECT_FALSE(HasSealedMagic(kMagic, sizeof(kMagic) - 1));
  const uint8_t formatOne[8] = {'E', 'H', 'F', 'S', 0xD7, 0xA3, 0x80, 0x40};
  EXPECT_FALSE(HasSealedMagic(formatOne, sizeof(formatOne)));
}

}  // namespace
}  // namespace vm::sealed
