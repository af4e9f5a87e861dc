#include <cerrno>
#include <cstring>
#include <vector>

#include "base/exception.h"
#include "platform/paths.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {
namespace {

std::string Env(const wchar_t* name) {
  std::vector<wchar_t> buffer(32768);
  const DWORD length =
      ::GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return std::string();
  return ForwardSlashes(WideToUtf8(std::wstring_view(buffer.data(), length)));
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 3 && path.back() == '/') path.pop_back();
  return path;
}

// The length of the root of an absolute path in forward-slash form: "C:/" or "//server/share/".
std::size_t RootLength(const std::string& path) {
  if (path.size() >= 3 && path[1] == ':' && path[2] == '/') return 3;
  if (path.rfind("//", 0) == 0) {
    const std::size_t server = path.find('/', 2);
    if (server == std::string::npos) return path.size();
    const std::size_t share = path.find('/', server + 1);
    return share == std::string::npos ? path.size() : share + 1;
  }
  return 0;
}

}  // namespace

std::string HomeFolder() {
  std::string home = Env(L"USERPROFILE");
  if (home.empty()) home = Env(L"HOMEDRIVE") + Env(L"HOMEPATH");
  home = WithoutTrailingSlashes(home);
  return home.empty() ? "C:/" : home;
}

std::string AppDataDir() {
  std::string base = Env(L"APPDATA");
  if (base.empty()) base = HomeFolder() + "/AppData/Roaming";
  return IncludeTrailingSlash(base) + "Quillon Software/Vaultmere/";
}

std::string VmrTempPath() {
  // The user's temporary folder (TMP, TEMP, else the profile's) is private to the user already.
  wchar_t buffer[MAX_PATH + 2];
  const DWORD length = ::GetTempPathW(MAX_PATH + 2, buffer);
  std::string base = length > 0 && length <= MAX_PATH + 1
                         ? ForwardSlashes(WideToUtf8(std::wstring_view(buffer, length)))
                         : HomeFolder() + "/AppData/Local/Temp/";
  const std::string folder = LongPathForm(IncludeTrailingSlash(base)) + "vaultmere";
  const std::wstring wide = WidePath(folder);
  if (!::CreateDirectoryW(wide.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    SetErrnoFromLastError();
    throw Exception("The temporary folder \"" + folder +
                    "\" cannot be created: " + std::strerror(errno));
  }
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    throw Exception("The temporary folder \"" + folder + "\" is not a folder.");
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    throw Exception("The temporary folder \"" + folder + "\" is a symbolic link.");
  }
  return folder + "/";
}

std::string ProgramPath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::string();
    if (length < buffer.size()) {
      return ForwardSlashes(WideToUtf8(std::wstring_view(buffer.data(), length)));
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string ProgramFolder() {
  const std::string exe = ProgramPath();
  if (exe.empty()) return exe;
  return exe.substr(0, exe.find_last_of('/') + 1);
}

std::string SystemPathForm(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string ExpandFileName(const std::string& path) {
  if (path.empty()) return std::string();
  std::wstring wide = Utf8ToWide(path);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return ForwardSlashes(path);
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  full.resize(length < size ? length : 0);
  std::string result = ForwardSlashes(WideToUtf8(full));
  const char last = path.back();
  if ((last == '/' || last == '\\') && (result.empty() || result.back() != '/')) result += '/';
  return result;
}

std::string LongPathForm(const std::string& path) {
  const std::string expanded = ExpandFileName(path);
  const std::size_t root = RootLength(expanded);
  if (root == 0 || root >= expanded.size()) return expanded;
  const bool trailing = expanded.back() == '/';
  std::string result = expanded.substr(0, root);
  std::size_t start = root;
  while (start < expanded.size()) {
    std::size_t slash = expanded.find('/', start);
    if (slash == std::string::npos) slash = expanded.size();
    const std::string part = expanded.substr(start, slash - start);
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(WidePath(result + part).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
      // Missing or not to be looked up: the unprocessed rest stays as written.
      return result + expanded.substr(start);
    }
    ::FindClose(search);
    result += WideToUtf8(found.cFileName);
    if (slash < expanded.size()) result += '/';
    start = slash + 1;
  }
  if (trailing && result.back() != '/') result += '/';
  return result;
}

bool ForceDirectories(const std::string& path, bool) {
  // New folders inherit the access rules of their parent, which keep a profile's folders private.
  if (path.empty()) return false;
  const std::string expanded = ExpandFileName(path);
  const std::size_t root = RootLength(expanded);
  for (std::size_t slash = expanded.find('/', root);; slash = expanded.find('/', slash + 1)) {
    const std::string built = expanded.substr(0, slash);
    if (built.size() > root) ::CreateDirectoryW(WidePath(built).c_str(), nullptr);
    if (slash == std::string::npos) break;
  }
  const DWORD attributes = ::GetFileAttributesW(WidePath(expanded).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace vm::platform
