// The choice of password bytes, the same on every system; the conversion itself is each system's.
#include "platform/password.h"

#include <algorithm>

#include "platform/locale_text.h"

namespace vm::platform {
namespace {

bool IsAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::optional<SecretBytes> PasswordBytesForEncryption(std::string_view text) {
  return PasswordBytesInCharset(text, LocaleCharset().c_str(), false);
}

std::vector<SecretBytes> PasswordBytesForDecryption(std::string_view text) {
  std::vector<SecretBytes> candidates;
  if (auto bytes = PasswordBytesInCharset(text, LocaleCharset().c_str(), true))
    candidates.push_back(std::move(*bytes));
  if (IsAscii(text)) return candidates;
  // Then the forms the other systems write: the Western Windows code page, and UTF-8 (a
  // container from a system whose locale is UTF-8, opened under a Windows code page).
  for (const char* charset : {"WINDOWS-1252", "UTF-8"}) {
    auto bytes = PasswordBytesInCharset(text, charset, true);
    if (!bytes) continue;
    const bool known = std::any_of(candidates.begin(), candidates.end(),
                                   [&](const SecretBytes& c) { return c.str() == bytes->str(); });
    if (!known) candidates.push_back(std::move(*bytes));
  }
  return candidates;
}

}  // namespace vm::platform
