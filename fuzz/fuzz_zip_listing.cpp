// The archive program's ZIP listing: open the archive and turn every entry into its row.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/exception.h"
#include "fuzz/fuzz_input.h"
#include "stubs/archive/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vm::fuzz::WriteInput(data, size, "archive.zip");
  vm::stubs::ZipArchive archive;
  try {
    if (!archive.Open(path)) return 0;
    for (const vm::stubs::ZipEntry& entry : archive.entries()) archive.Find(entry.index);
  } catch (const vm::Exception&) {
  }
  return 0;
}
