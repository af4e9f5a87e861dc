#include "platform/windows_api.h"

#include "platform/secret_memory.h"

namespace vm::platform {
namespace {

// Windows has no way to leave single pages out of error reports; TurnOffCoreDumps leaves the
// whole heap out of them.
class WindowsPages final : public SecretPageBackend {
 public:
  WindowsPages() {
    // A process may lock only a little less than its minimum working set: grow both by the
    // limit so that it can lock that much. Where this is refused, locking fails sooner.
    SIZE_T minimum = 0;
    SIZE_T maximum = 0;
    const HANDLE self = ::GetCurrentProcess();
    if (::GetProcessWorkingSetSize(self, &minimum, &maximum)) {
      ::SetProcessWorkingSetSize(self, minimum + kSecretMemoryLimit, maximum + kSecretMemoryLimit);
    }
  }
  std::size_t PageSize() const override {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    return info.dwPageSize;
  }
  bool Lock(const void* pages, std::size_t size) override {
    return ::VirtualLock(const_cast<void*>(pages), size) != 0;
  }
  void Unlock(const void* pages, std::size_t size) override {
    ::VirtualUnlock(const_cast<void*>(pages), size);
  }
};

}  // namespace

SecretPageBackend& SystemPageBackend() {
  static WindowsPages* backend = new WindowsPages;  // outlives the pages that use it
  return *backend;
}

}  // namespace vm::platform
