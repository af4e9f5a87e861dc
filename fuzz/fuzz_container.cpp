// The container decoder over a whole file: header, password check and every block, with no
// password and with the password of the seed corpus.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/exception.h"
#include "container/container.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vm::fuzz::WriteInput(data, size, "input.vma");
  const vm::TECLPlainSink ignore = [](const uint8_t*, int32_t) {};
  for (const char* password : {"", "pw"}) {
    try {
      vm::ECLDecodeHugeFileTo(path, password, ignore, nullptr);
    } catch (const vm::Exception&) {
    }
  }
  try {
    vm::ECLIsEncryptedFile(path);
  } catch (const vm::Exception&) {
  }
  return 0;
}
