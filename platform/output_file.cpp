// The parts of OutputFile that are the same on every system.
#include "platform/output_file.h"

namespace vm::platform {

OutputFile::OutputFile(OutputFile&& other) noexcept
    : file_(std::move(other.file_)),
      destination_(std::move(other.destination_)),
      workingPath_(std::move(other.workingPath_)),
      tempName_(std::move(other.tempName_)),
      kind_(other.kind_),
      readOnly_(other.readOnly_) {
  other.tempName_.clear();
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Discard();
    file_ = std::move(other.file_);
    destination_ = std::move(other.destination_);
    workingPath_ = std::move(other.workingPath_);
    tempName_ = std::move(other.tempName_);
    other.tempName_.clear();
    kind_ = other.kind_;
    readOnly_ = other.readOnly_;
  }
  return *this;
}

}  // namespace vm::platform
