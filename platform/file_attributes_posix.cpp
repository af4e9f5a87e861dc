#include <sys/stat.h>

#include "platform/file_attributes.h"
#include "platform/os_error.h"

namespace vm::platform {

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ClearFileAttributes(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) ThrowLastOsError(path);
  if ((st.st_mode & S_IWUSR) != 0) return;
  if (::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) ThrowLastOsError(path);
}

void MakeExecutable(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) ThrowLastOsError(path);
  mode_t mode = st.st_mode & 07777;
  // Execute follows read: whoever may read the program may run it.
  if (mode & S_IRUSR) mode |= S_IXUSR;
  if (mode & S_IRGRP) mode |= S_IXGRP;
  if (mode & S_IROTH) mode |= S_IXOTH;
  if (mode != (st.st_mode & 07777) && ::chmod(path.c_str(), mode) != 0) ThrowLastOsError(path);
}

}  // namespace vm::platform
