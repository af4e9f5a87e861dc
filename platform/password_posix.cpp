#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/password.h"

namespace vm::platform {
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

}  // namespace vm::platform
