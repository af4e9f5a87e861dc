// Windows test builds only (force-included into every test): the few POSIX calls the tests use
// to make private folders and set their environment, in terms of the C runtime. The folders a
// test gives through the POSIX variables reach the Windows platform layer through Windows' own:
// HOME as USERPROFILE, XDG_DATA_HOME as APPDATA, TMPDIR as TMP and TEMP.
#pragma once

#include <direct.h>
#include <stdlib.h>

#include <cstring>
#include <random>
#include <string>

namespace vm_test_shims {

inline const char* WindowsTwin(const char* name) {
  if (std::strcmp(name, "HOME") == 0) return "USERPROFILE";
  if (std::strcmp(name, "XDG_DATA_HOME") == 0) return "APPDATA";
  return nullptr;
}

inline void Put(const char* name, const char* value) {
  ::_putenv_s(name, value);
  if (const char* twin = WindowsTwin(name)) ::_putenv_s(twin, value);
  if (std::strcmp(name, "TMPDIR") == 0) {
    ::_putenv_s("TMP", value);
    ::_putenv_s("TEMP", value);
  }
}

}  // namespace vm_test_shims

// The folder's name comes back with "/" between its components, as the engine writes paths.
inline char* mkdtemp(char* pattern) {
  const std::size_t length = std::strlen(pattern);
  for (std::size_t i = 0; i < length; ++i) {
    if (pattern[i] == '\\') pattern[i] = '/';
  }
  if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) return nullptr;
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 gen(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (std::size_t i = length - 6; i < length; ++i) pattern[i] = kAlphabet[gen() % 36];
    if (::_mkdir(pattern) == 0) return pattern;
  }
  return nullptr;
}

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name)) return 0;
  vm_test_shims::Put(name, value);
  return 0;
}

// An empty value removes a variable from the C runtime's environment.
inline int unsetenv(const char* name) {
  vm_test_shims::Put(name, "");
  return 0;
}
