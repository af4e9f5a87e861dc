// Windows: the program's embedded Authenticode signature, checked as SetupProgram checks it.
#include "platform/code_signature/code_signature.h"
#include "platform/code_signature/setup_program.h"

namespace vm::platform {

bool VerifyProgramSignature(const std::string& program, const std::string& /*signatureFile*/,
                            std::string_view publisher, std::string* error) {
  SetupProgram setup;
  return setup.Open(program, error) && setup.Verify(publisher, error);
}

}  // namespace vm::platform
