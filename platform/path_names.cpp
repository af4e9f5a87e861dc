// The path-splitting helpers of paths.h: pure text (on Windows "\\" separates components too).
#include "platform/paths.h"

#include <cstring>

namespace vm::platform {
namespace {

// Windows takes "\\" between components as well as "/".
#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

}  // namespace

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of(kSeparators);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

std::string FolderToOpen(const std::string& path) {
  std::string folder = FolderOf(path);
  return folder.empty() ? std::string("./") : folder;
}

bool IsAbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return true;
#ifdef _WIN32
  if (!path.empty() && path[0] == '\\') return true;
  const bool drive = path.size() > 2 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') &&
                     path[1] == ':';
  return drive && (path[2] == '/' || path[2] == '\\');
#else
  return false;
#endif
}

std::string IncludeTrailingSlash(const std::string& path) {
  return !path.empty() && std::strchr(kSeparators, path.back()) ? path : path + "/";
}

}  // namespace vm::platform
