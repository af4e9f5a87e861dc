#include <sys/mman.h>
#include <unistd.h>

#include "platform/secret_memory.h"

namespace vm::platform {
namespace {

class PosixPages final : public SecretPageBackend {
 public:
  std::size_t PageSize() const override {
    return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  }
  bool Lock(const void* pages, std::size_t size) override {
    ::madvise(const_cast<void*>(pages), size, MADV_DONTDUMP);
    return ::mlock(pages, size) == 0;  // RLIMIT_MEMLOCK may refuse
  }
  void Unlock(const void* pages, std::size_t size) override {
    ::munlock(pages, size);
    ::madvise(const_cast<void*>(pages), size, MADV_DODUMP);
  }
};

}  // namespace

SecretPageBackend& SystemPageBackend() {
  static PosixPages* backend = new PosixPages;  // outlives the pages that use it
  return *backend;
}

}  // namespace vm::platform
