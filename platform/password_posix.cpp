#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

#include "platform/password.h"

namespace vm::platform {
namespace {

// The character set of the user's locale; a plain ASCII locale counts as UTF-8.
std::string LocaleCharset() {
  static const std::string charset = [] {
    const char* saved = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = saved ? saved : "C";
    std::setlocale(LC_CTYPE, "");
    std::string name = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    if (name.empty() || name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII") {
      name = "UTF-8";
    }
    return name;
  }();
  return charset;
}

bool IsAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::optional<SecretBytes> PasswordBytesInCharset(std::string_view text, const char* charset,
                                                  bool replace) {
  iconv_t cd = iconv_open(charset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4 + 16, '\0');
  std::string in(text);
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  bool ok = true;
  while (inLeft > 0) {
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
    // EILSEQ: a character the set lacks (or a broken sequence); EINVAL: a sequence cut off at the
    // end of the text. With replacement, both become one "?".
    if ((errno != EILSEQ && errno != EINVAL) || !replace || outLeft == 0) {
      ok = false;
      break;
    }
    // Skip the whole UTF-8 sequence of the character the set cannot represent.
    size_t skip = 1;
    while (skip < inLeft && (static_cast<unsigned char>(inPtr[skip]) & 0xC0) == 0x80) ++skip;
    inPtr += skip;
    inLeft -= skip;
    *outPtr++ = '?';
    --outLeft;
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  SecureWipe(in);
  if (!ok) {
    SecureWipe(out);
    return std::nullopt;
  }
  SecretBytes bytes(out);
  SecureWipe(out);
  return bytes;
}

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
