// Loading an INI document from a file, the same on every system.
#include "platform/ini_file.h"

#include <algorithm>
#include <cerrno>

#include "platform/file.h"

namespace vm::platform {

IniFile::LoadResult IniFile::Load(const std::string& path, std::size_t maxBytes) {
  Parse({});
  // The open refuses a folder or a special file without blocking on it.
  File file = File::OpenRead(path);
  if (!file) {
    return errno == ENOENT || errno == ENOTDIR ? LoadResult::kMissing : LoadResult::kUnreadable;
  }
  const int64_t size = file.Size();
  if (size < 0) return LoadResult::kUnreadable;
  if (static_cast<uint64_t>(size) > maxBytes) return LoadResult::kDamaged;
  // Read to the end, which may lie beyond the size seen above if the file is growing.
  std::string text;
  std::size_t used = 0;
  for (;;) {
    text.resize(std::min(maxBytes + 1, used + static_cast<std::size_t>(size) + 4096));
    const int64_t n = file.Read(text.data() + used, static_cast<int64_t>(text.size() - used));
    if (n < 0) return LoadResult::kUnreadable;
    used += static_cast<std::size_t>(n);
    if (used > maxBytes) return LoadResult::kDamaged;
    if (used < text.size()) break;
  }
  text.resize(used);
  return Parse(text) ? LoadResult::kLoaded : LoadResult::kDamaged;
}

}  // namespace vm::platform
