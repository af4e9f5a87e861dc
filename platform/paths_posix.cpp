#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/exception.h"
#include "platform/paths.h"

namespace vm::platform {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback below the
// home folder.
std::string XdgFolder(const char* variable, const char* fallbackBelowHome) {
  std::string value = Env(variable);
  if (!value.empty() && value[0] == '/') return value;
  return HomeFolder() + "/" + fallbackBelowHome;
}

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

std::string WorkingFolder() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string Trim(const std::string& text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\0' || c == '\t'; };
  std::size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (home.empty()) {
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
      home = found->pw_dir;
    }
  }
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home.empty() ? "/" : home;
}

std::string AppDataDir() {
  return IncludeTrailingSlash(XdgFolder("XDG_DATA_HOME", ".local/share")) +
         "Quillon Software/Vaultmere/";
}

std::string VmrTempPath() {
  std::string base = Trim(Env("TMPDIR"));
  if (base.empty()) base = "/tmp";
  const std::string folder =
      LongPathForm(IncludeTrailingSlash(base)) + "vaultmere-" + std::to_string(::getuid());

  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    throw Exception("The temporary folder \"" + folder +
                    "\" cannot be created: " + std::strerror(errno));
  }
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0) {
    throw Exception("The temporary folder \"" + folder +
                    "\" cannot be examined: " + std::strerror(errno));
  }
  if (S_ISLNK(st.st_mode)) {
    throw Exception("The temporary folder \"" + folder + "\" is a symbolic link.");
  }
  if (!S_ISDIR(st.st_mode)) {
    throw Exception("The temporary folder \"" + folder + "\" is not a folder.");
  }
  if (st.st_uid != ::getuid()) {
    throw Exception("The temporary folder \"" + folder + "\" belongs to another user.");
  }
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    throw Exception("The temporary folder \"" + folder +
                    "\" cannot be made private: " + std::strerror(errno));
  }
  return folder + "/";
}

std::string ProgramPath() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::string();
    if (static_cast<std::size_t>(n) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(n));
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string ProgramFolder() {
  const std::string exe = ProgramPath();
  if (exe.empty()) return exe;
  return FolderOf(exe);
}

std::string SystemPathForm(std::string path) {
  return path;
}

std::string ExpandFileName(const std::string& path) {
  if (path.empty()) return std::string();
  const std::string absolute = path[0] == '/' ? path : WorkingFolder() + "/" + path;
  std::vector<std::string> kept;
  for (std::string& part : SplitComponents(absolute)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(std::move(part));
  }
  std::string result;
  for (const std::string& part : kept) result += "/" + part;
  if (result.empty()) return "/";
  if (path.back() == '/') result += "/";
  return result;
}

std::string LongPathForm(const std::string& path) {
  const std::string expanded = ExpandFileName(path);
  if (expanded.size() <= 1) return expanded;
  // The expanded form has no empty components except the one a trailing "/" leaves at the end.
  const bool trailing = expanded.back() == '/';
  const std::vector<std::string> parts =
      SplitComponents(expanded.substr(1, expanded.size() - 1 - (trailing ? 1 : 0)));
  std::string result = "/";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string candidate = result + parts[i];
    struct stat st;
    if (::lstat(candidate.c_str(), &st) != 0) {
      // Missing or not to be looked up: the unprocessed rest stays as written.
      for (std::size_t j = i; j < parts.size(); ++j) result += (j > i ? "/" : "") + parts[j];
      return trailing ? result + "/" : result;
    }
    result = candidate;
    if (i + 1 < parts.size()) result += "/";
  }
  return trailing ? result + "/" : result;
}

bool ForceDirectories(const std::string& path, bool privateToUser) {
  if (path.empty()) return false;
  const mode_t mode = privateToUser ? 0700 : 0777;
  const std::string expanded = ExpandFileName(path);
  std::string built;
  for (const std::string& part : SplitComponents(expanded)) {
    if (part.empty()) continue;
    built += "/" + part;
    if (::mkdir(built.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(expanded.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace vm::platform
