// The parts of the secure-deletion file services that are the same on every system.
#include "platform/shred_io.h"

#include <cerrno>

namespace vm::platform {

FileHasOtherLinks::FileHasOtherLinks(const std::string& path)
    : OsError(EMLINK, path,
              "has other hard links, which share its data; it is not overwritten, as that "
              "would destroy them too") {}

void ThrowNotOverwritable(EntryKind kind, const std::string& path) {
  switch (kind) {
    case EntryKind::kSymlink:
      throw OsError(ELOOP, path, "is a symbolic link, which is never followed");
    case EntryKind::kDirectory:
      throw OsError(EISDIR, path);
    default:
      throw OsError(EINVAL, path, "is not a regular file");
  }
}

ShredFile::ShredFile(ShredFile&& other) noexcept : fd_(other.fd_), direct_(other.direct_) {
  other.fd_ = -1;
}

ShredFile& ShredFile::operator=(ShredFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    direct_ = other.direct_;
    other.fd_ = -1;
  }
  return *this;
}

}  // namespace vm::platform
