// The job-file reader on any bytes; what it reads is formatted again, as a save would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/job_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vm::JobFileContent job =
      vm::ParseJobFile(std::string(reinterpret_cast<const char*>(data), size));
  vm::JobSettings settings;
  if (job.CreateCopies.value_or(false)) settings.Mode = vm::EncryptionMode::kCopies;
  settings.OutputDir = job.OutputDir.value_or("");
  settings.ArchiveFile = job.ArchiveFile.value_or("");
  vm::FormatJobFile("version", job.Files, settings);
  return 0;
}
