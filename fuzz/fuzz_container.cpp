// The container decoder over a whole file, in both formats: header, password check and every
// block, with no password and with the password of the seed corpus. Format-2 headers may ask
// for a key derivation of up to 1 GiB; this run accepts only cheap ones, so every input stays
// quick (the seeds use the cheapest).
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/exception.h"
#include "container/container.h"
#include "fuzz/fuzz_input.h"
#include "sealed/header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool limited = (vm::sealed::LimitReadingCost({2, 1024}), true);
  (void)limited;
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
