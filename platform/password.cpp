// The choice of password bytes, the same on every system; the conversion itself is each system's.
#include "platform/locale_text.h"
#include "platform/password.h"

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
  if (!IsAscii(text)) {
    if (auto western = PasswordBytesInCharset(text, "WINDOWS-1252", true)) {
      if (candidates.empty() || western->str() != candidates.front().str()) {
        candidates.push_back(std::move(*western));
      }
    }
  }
  return candidates;
}

}  // namespace vm::platform
