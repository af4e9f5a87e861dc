// The payload trailer of a self-extracting program: the input is the whole program, whose
// payload is copied out as a stub does it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/exception.h"
#include "fuzz/fuzz_input.h"
#include "payload/payload.h"
#include "platform/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string program = vm::fuzz::WriteInput(data, size, "program.run");
  const std::string copy = (vm::fuzz::WorkFolder() / "payload.vma").string();
  vm::platform::File destination = vm::platform::File::CreateReplace(copy);
  try {
    vm::ExtractPayload(program, destination);
  } catch (const vm::Exception&) {
  }
  if (size >= 4) {
    int32_t trailer;
    std::memcpy(&trailer, data + size - 4, 4);
    vm::PayloadRangeOf(static_cast<int64_t>(size), trailer);
  }
  return 0;
}
