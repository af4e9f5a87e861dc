#include <stdlib.h>

#include <cerrno>

#include "platform/os_error.h"
#include "platform/paths.h"
#include "platform/temp_folder.h"

namespace vm::platform {

PrivateTempFolder PrivateTempFolder::Create(const std::string& parent) {
  std::string base = parent;
  if (base.empty()) {
    const char* tmpdir = std::getenv("TMPDIR");
    base = IncludeTrailingSlash(tmpdir && *tmpdir ? tmpdir : "/tmp");
  }
  std::string pattern = base + "vaultmere-XXXXXX";
  // mkdtemp makes the folder with mode 0700 under a name nobody could know beforehand.
  if (::mkdtemp(pattern.data()) == nullptr) ThrowLastOsError(pattern);
  return PrivateTempFolder(pattern + "/");
}

}  // namespace vm::platform
