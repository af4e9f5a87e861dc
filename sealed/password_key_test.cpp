#include "sealed/password_key.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/secret_memory_recorder.h"
#include "sealed/test_support.h"

namespace vm::sealed {
namespace {

using testing::CountingSalt;
using testing::kFastKdf;

bool SameKey(const SecretKey& a, const SecretKey& b) {
  return std::memcmp(a.data(), b.data(), SecretKey::kSize) == 0;
}

TEST(PasswordKeyCache, DerivesOncePerPasswordSaltAndCost) {
  PasswordKeyCache cache;
  const Salt salt = CountingSalt();
  Salt otherSalt = salt;
  otherSalt[0] ^= 1;
  const KdfParams otherCost{kFastKdf.passes + 1, kFastKdf.memoryKiB};

  const SecretKey first = cache.KeyFor("pw", salt, kFastKdf);
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(SameKey(cache.KeyFor("pw", salt, kFastKdf), first));
  EXPECT_EQ(cache.derivations(), 1u);
  EXPECT_TRUE(SameKey(first, DerivePasswordKey("pw", salt, kFastKdf)));

  EXPECT_FALSE(SameKey(cache.KeyFor("pW", salt, kFastKdf), first));
  EXPECT_FALSE(SameKey(cache.KeyFor("pw", otherSalt, kFastKdf), first));
  EXPECT_FALSE(SameKey(cache.KeyFor("pw", salt, otherCost), first));
  EXPECT_FALSE(SameKey(cache.KeyFor(std::string("pw\0x", 4), salt, kFastKdf), first));
  EXPECT_EQ(cache.derivations(), 5u);
}

TEST(PasswordKeyCache, WritingKeepsOneRandomSaltPerPasswordAndCost) {
  PasswordKeyCache cache;
  Salt first, again, other;
  const SecretKey key = cache.KeyForWriting("pw", kFastKdf, &first);
  EXPECT_TRUE(SameKey(cache.KeyForWriting("pw", kFastKdf, &again), key));
  EXPECT_EQ(first, again);
  EXPECT_EQ(cache.derivations(), 1u);
  EXPECT_TRUE(SameKey(key, DerivePasswordKey("pw", first, kFastKdf)));

  cache.KeyForWriting("other", kFastKdf, &other);
  EXPECT_NE(other, first);
  cache.Clear();
  cache.KeyForWriting("pw", kFastKdf, &again);
  EXPECT_NE(again, first);
}

// Keys and the kept passwords are marked as secret memory while they live, copies included.
TEST(PasswordKeyCache, KeepsKeysAndPasswordsMarkedUntilWiped) {
  vm::testing::SecretMemoryRecorder marks;
  {
    PasswordKeyCache cache;
    const SecretKey key = cache.KeyFor("a long enough password to live on the heap",
                                       CountingSalt(), kFastKdf);
    EXPECT_TRUE(marks.Marked(key.data(), SecretKey::kSize));
    const SecretKey copy = key;
    EXPECT_TRUE(marks.Marked(copy.data(), SecretKey::kSize));
    // The cache's own key and password.
    EXPECT_EQ(marks.Outstanding(), 4);
    cache.Clear();
    EXPECT_EQ(marks.Outstanding(), 2);
  }
  EXPECT_EQ(marks.Outstanding(), 0);
}

}  // namespace
}  // namespace vm::sealed
