// Password bytes: the typed text (UTF-8) converted to the locale's character set, which is what
// the container and the cipher receive. A plain ASCII locale ("C", "POSIX") counts as UTF-8.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/secure_wipe.h"

namespace vm::platform {

// The bytes for encrypting; nullopt when the character set cannot represent every character
// (encrypting with replacement characters would silently weaken the password).
std::optional<SecretBytes> PasswordBytesForEncryption(std::string_view text);

// The byte strings worth trying when decrypting, best first: the locale's bytes (unrepresentable
// characters become "?", as older writers did) and, for a text with non-ASCII characters, its
// Windows-1252 and its UTF-8 bytes where they differ from those before.
std::vector<SecretBytes> PasswordBytesForDecryption(std::string_view text);

// The conversion behind both: UTF-8 text to `charset`. With `replace`, characters the set lacks
// become "?"; without it they make the conversion fail (nullopt).
std::optional<SecretBytes> PasswordBytesInCharset(std::string_view text, const char* charset,
                                                  bool replace);

}  // namespace vm::platform
