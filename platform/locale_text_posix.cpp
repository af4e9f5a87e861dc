#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>

#include "platform/locale_text.h"

namespace vm::platform {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

std::string AsciiOnly(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
    } else {
      out += kReplacementCharacter;
    }
  }
  return out;
}

}  // namespace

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

std::string TextToUtf8(std::string_view bytes, const char* charset) {
  iconv_t cd = iconv_open("UTF-8", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return AsciiOnly(bytes);
  std::string in(bytes);
  std::string out;
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char buffer[4096];
  while (true) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    out.append(buffer, outPtr);
    if (result != static_cast<size_t>(-1)) break;
    if (error == E2BIG) continue;
    // EILSEQ: a byte that starts no character; EINVAL: a character cut off at the end.
    if (error != EILSEQ && error != EINVAL) break;
    out += kReplacementCharacter;
    ++inPtr;
    --inLeft;
  }
  iconv_close(cd);
  return out;
}

std::string LocaleTextToUtf8(std::string_view bytes) {
  return TextToUtf8(bytes, LocaleCharset().c_str());
}

}  // namespace vm::platform
