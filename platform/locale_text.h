// Text in the character set of the user's locale (the counterpart of the system's ANSI code
// page), and its conversion to the UTF-8 the programs work in.
#pragma once

#include <string>
#include <string_view>

namespace vm::platform {

// The character set of the user's locale; a plain ASCII locale counts as UTF-8.
std::string LocaleCharset();

// `bytes` in `charset` as UTF-8. Bytes that are no character of the set become U+FFFD each, so
// the result is always valid UTF-8; an unknown set leaves only ASCII bytes as they are.
std::string TextToUtf8(std::string_view bytes, const char* charset);

// `bytes` in the locale's character set as UTF-8.
std::string LocaleTextToUtf8(std::string_view bytes);

}  // namespace vm::platform
