#include <filesystem>
#include <system_error>

#include "platform/temp_folder.h"

namespace vm::platform {

PrivateTempFolder::~PrivateTempFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::u8path(path_), ignored);
}

}  // namespace vm::platform
