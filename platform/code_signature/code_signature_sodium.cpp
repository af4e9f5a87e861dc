#include "platform/code_signature/code_signature.h"
#include "platform/code_signature/release_signing.h"
#include "platform/file.h"

namespace vm::platform {

bool VerifyProgramSignature(const std::string& program, const std::string& signatureFile,
                            std::string_view publisher, std::string* error) {
  const std::optional<PublicKey> key = PublicKeyFromHex(publisher);
  if (!key) {
    if (error) *error = "this build has no usable publisher key";
    return false;
  }
  File file = File::OpenRead(signatureFile);
  if (!file) {
    if (error) *error = "cannot open " + signatureFile + ": " + LastErrorMessage();
    return false;
  }
  // One byte more than a signature shows a file that is too long.
  unsigned char bytes[kSignatureBytes + 1];
  if (file.Read(bytes, sizeof bytes) != static_cast<int64_t>(kSignatureBytes)) {
    if (error) *error = signatureFile + " is no signature";
    return false;
  }
  Signature signature;
  std::copy(bytes, bytes + kSignatureBytes, signature.begin());
  return FileSignatureValid(program, signature, *key, error);
}

}  // namespace vm::platform
