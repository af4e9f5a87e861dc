#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "base/secure_wipe.h"
#include "platform/secret_memory.h"

namespace vm::platform {
namespace {

constexpr std::size_t kPage = 4096;

// Records which pages are locked; refuses every lock when told to.
class FakePages final : public SecretPageBackend {
 public:
  std::size_t PageSize() const override { return kPage; }
  bool Lock(const void* pages, std::size_t size) override {
    EXPECT_EQ(size, kPage);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pages) % kPage, 0u);
    if (refuse) return false;
    EXPECT_EQ(locks[pages]++, 0) << "page locked twice";
    return true;
  }
  void Unlock(const void* pages, std::size_t) override {
    ++unlocks;
    if (!refuse) {
      EXPECT_EQ(locks[pages]--, 1) << "page unlocked without a lock";
    }
  }
  bool IsLocked(std::uintptr_t page) const {
    const auto found = locks.find(reinterpret_cast<const void*>(page));
    return found != locks.end() && found->second > 0;
  }

  bool refuse = false;
  int unlocks = 0;
  std::map<const void*, int> locks;
};

// Addresses are only counted, never touched: page N is N * kPage.
const void* At(std::uintptr_t page, std::uintptr_t offset = 0) {
  return reinterpret_cast<const void*>(page * kPage + offset);
}

TEST(SecretPages, UnlocksAPageOnlyWhenItsLastSecretIsReleased) {
  FakePages backend;
  SecretPages pages(backend, kSecretMemoryLimit);
  // Two small secrets on page 10 and one that spans pages 10 to 12.
  pages.Protect(At(10, 16), 32);
  pages.Protect(At(10, 100), 32);
  pages.Protect(At(10, kPage - 8), 2 * kPage);
  EXPECT_EQ(pages.lockedBytes(), 3 * kPage);
  EXPECT_TRUE(backend.IsLocked(10 * kPage) && backend.IsLocked(11 * kPage) &&
              backend.IsLocked(12 * kPage));

  pages.Release(At(10, kPage - 8), 2 * kPage);
  EXPECT_TRUE(backend.IsLocked(10 * kPage)) << "two secrets still live on page 10";
  EXPECT_FALSE(backend.IsLocked(11 * kPage) || backend.IsLocked(12 * kPage));
  pages.Release(At(10, 16), 32);
  EXPECT_TRUE(backend.IsLocked(10 * kPage));
  pages.Release(At(10, 100), 32);
  EXPECT_FALSE(backend.IsLocked(10 * kPage));
  EXPECT_EQ(pages.lockedBytes(), 0u);
  EXPECT_EQ(pages.heldBytes(), 0u);

  // The same range twice needs two releases; a range never protected changes nothing.
  pages.Protect(At(20), 8);
  pages.Protect(At(20), 8);
  pages.Release(At(30), 8);
  pages.Release(At(20), 8);
  EXPECT_TRUE(backend.IsLocked(20 * kPage));
  pages.Release(At(20), 8);
  EXPECT_FALSE(backend.IsLocked(20 * kPage));
}

TEST(SecretPages, HoldsNoMoreThanTheLimitAndPicksUpAgainBelowIt) {
  FakePages backend;
  SecretPages pages(backend, 2 * kPage);
  pages.Protect(At(1), 8);
  pages.Protect(At(2), 8);
  pages.Protect(At(3), 8);  // past the limit: stays unlocked, yet counted
  EXPECT_EQ(pages.heldBytes(), 2 * kPage);
  EXPECT_FALSE(backend.IsLocked(3 * kPage));
  pages.Protect(At(3, 64), 8);
  EXPECT_FALSE(backend.IsLocked(3 * kPage));

  pages.Release(At(3), 8);
  pages.Release(At(3, 64), 8);
  EXPECT_EQ(backend.unlocks, 0) << "a page that was never handed over is not unlocked";
  pages.Release(At(1), 8);
  pages.Protect(At(4), 8);
  EXPECT_TRUE(backend.IsLocked(4 * kPage));
  EXPECT_EQ(pages.heldBytes(), 2 * kPage);
}

TEST(SecretPages, ARefusedLockIsCarriedOnWithout) {
  FakePages backend;
  backend.refuse = true;
  SecretPages pages(backend, kSecretMemoryLimit);
  pages.Protect(At(5), 8);
  pages.Protect(At(5, 8), 8);
  EXPECT_EQ(pages.lockedBytes(), 0u);
  EXPECT_EQ(pages.heldBytes(), kPage);
  pages.Release(At(5), 8);
  EXPECT_EQ(backend.unlocks, 0);
  pages.Release(At(5, 8), 8);
  EXPECT_EQ(backend.unlocks, 1) << "the rest of Lock (dumps) is undone";
  EXPECT_EQ(pages.heldBytes(), 0u);
}

// SecretBytes marks where its bytes are, follows them when they move and lets go once wiped.
class SecretBytesMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    current_ = &pages_;
    SecretMemory::Install([](const void* d, std::size_t n) { current_->Protect(d, n); },
                          [](const void* d, std::size_t n) { current_->Release(d, n); });
  }
  void TearDown() override {
    SecretMemory::Install([](const void*, std::size_t) {}, [](const void*, std::size_t) {});
  }
  bool Covered(const SecretBytes& secret) const {
    const auto first = reinterpret_cast<std::uintptr_t>(secret.data()) / kPage * kPage;
    const auto last = (reinterpret_cast<std::uintptr_t>(secret.data()) + secret.size()) / kPage;
    for (std::uintptr_t page = first; page <= last * kPage; page += kPage) {
      if (!backend_.IsLocked(page)) return false;
    }
    return true;
  }

  FakePages backend_;
  SecretPages pages_{backend_, kSecretMemoryLimit};
  static inline SecretPages* current_ = nullptr;
};

TEST_F(SecretBytesMarks, FollowTheBytesThroughCopiesMovesAndAssignments) {
  const std::string longText(200, 'p');
  const std::string shortText = "pw";
  {
    SecretBytes empty;
    EXPECT_EQ(pages_.heldBytes(), 0u) << "nothing to keep, nothing marked";
    SecretBytes longOne(longText);
    SecretBytes shortOne(shortText);  // lives inside the object
    EXPECT_TRUE(Covered(longOne));
    EXPECT_TRUE(Covered(shortOne));

    SecretBytes copy(longOne);
    SecretBytes moved(std::move(copy));
    EXPECT_TRUE(Covered(moved));
    EXPECT_TRUE(copy.empty());

    // Assignment between long and short marks the new buffer and lets go of the old one.
    longOne = shortOne;
    EXPECT_TRUE(Covered(longOne));
    shortOne = SecretBytes(std::string(5000, 'q'));  // a buffer across pages
    EXPECT_TRUE(Covered(shortOne));
    moved = SecretBytes();
    EXPECT_TRUE(moved.empty());
  }
  EXPECT_EQ(pages_.heldBytes(), 0u) << "every mark released";
  for (const auto& [page, count] : backend_.locks) EXPECT_EQ(count, 0) << page;
}

}  // namespace
}  // namespace vm::platform
