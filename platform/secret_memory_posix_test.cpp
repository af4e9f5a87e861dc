#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/secure_wipe.h"
#include "platform/child_test_support.h"
#include "platform/secret_memory.h"

namespace vm::platform {
namespace {

// The kilobytes this process has locked, as the kernel counts them.
long LockedKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmLck:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

TEST(SecretMemory, LocksSharedPagesUntilTheirLastSecretIsReleased) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers make mlock do nothing";
#endif
  GuardSecretMemory();
  const long page = ::sysconf(_SC_PAGESIZE);
  void* block = std::aligned_alloc(page, 2 * page);
  ASSERT_NE(block, nullptr);
  char* first = static_cast<char*>(block);
  const long before = LockedKiB();
  SecretMemory::Protect(first + 16, 32);
  SecretMemory::Protect(first + 64, 32);
  if (LockedKiB() == before) {
    SecretMemory::Release(first + 16, 32);
    SecretMemory::Release(first + 64, 32);
    std::free(block);
    GTEST_SKIP() << "this system refuses to lock memory (RLIMIT_MEMLOCK)";
  }
  EXPECT_EQ(LockedKiB() - before, page / 1024) << "two secrets on one page lock it once";
  SecretMemory::Release(first + 16, 32);
  EXPECT_EQ(LockedKiB() - before, page / 1024) << "a secret is still on the page";
  SecretMemory::Release(first + 64, 32);
  EXPECT_EQ(LockedKiB(), before);
  std::free(block);
}

TEST(SecretMemory, ARunGoesOnWhenTheSystemRefusesToLock) {
  // In a child, where no memory may be locked (a privileged user may lock all the same).
  EXPECT_EQ(testing::ExitCodeInChild([] {
              const rlimit none{0, 0};
              ::setrlimit(RLIMIT_MEMLOCK, &none);
              GuardSecretMemory();
              SecretBytes kept(std::string(3000, 's'));
              SecretBytes copy = kept;
              copy = SecretBytes(std::string("short"));
              const bool keptWhole = kept.str() == std::string(3000, 's') && copy.str() == "short";
              return keptWhole && (::geteuid() == 0 || LockedKiB() == 0) ? 0 : 1;
            }),
            0);
}

}  // namespace
}  // namespace vm::platform
