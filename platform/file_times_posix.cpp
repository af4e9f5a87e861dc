#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/file_times.h"
#include "platform/os_error.h"

namespace vm::platform {
namespace {

constexpr int64_t kNsPerSecond = 1000000000;

int64_t ToNs(const timespec& t) {
  return int64_t{t.tv_sec} * kNsPerSecond + t.tv_nsec;
}

timespec FromNs(int64_t ns) {
  timespec t;
  t.tv_sec = static_cast<time_t>(ns / kNsPerSecond);
  t.tv_nsec = static_cast<long>(ns % kNsPerSecond);
  if (t.tv_nsec < 0) {  // times before the epoch
    t.tv_nsec += kNsPerSecond;
    t.tv_sec -= 1;
  }
  return t;
}

}  // namespace

FileTimes GetFileTimes(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) ThrowLastOsError(path);
  return FileTimes{ToNs(st.st_atim), ToNs(st.st_mtim)};
}

void SetFileTimes(const std::string& path, const FileTimes& times) {
  const timespec both[2] = {FromNs(times.lastAccessNs), FromNs(times.lastWriteNs)};
  if (::utimensat(AT_FDCWD, path.c_str(), both, 0) != 0) ThrowLastOsError(path);
}

void CopyFileTimes(const std::string& from, const std::string& to) {
  SetFileTimes(to, GetFileTimes(from));
}

}  // namespace vm::platform
