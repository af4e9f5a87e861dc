// The platform's check that a downloaded program comes unchanged from the product's publisher.
#pragma once

#include <string>
#include <string_view>

namespace vm::platform {

// True only when `program` is proven to be the publisher's own, unchanged. `publisher` names
// whom it must come from: on Linux the publisher's Ed25519 public key as 64 hex digits, which
// must have made the detached signature in `signatureFile` over the program's bytes (see
// release_signing.h); on Windows the subject name of the publisher's code-signing certificate,
// which must have signed the program itself (`signatureFile` is unused there). On false,
// `*error` (when given) says why.
bool VerifyProgramSignature(const std::string& program, const std::string& signatureFile,
                            std::string_view publisher, std::string* error = nullptr);

}  // namespace vm::platform
