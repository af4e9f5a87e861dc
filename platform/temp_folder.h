// A folder of one run's own for its temporary files: made fresh under an unguessable name that
// only its user may enter, so that nobody can take the name in advance or look inside, and
// removed with whatever is left in it when the run is done with it.
#pragma once

#include <string>

namespace vm::platform {

class PrivateTempFolder {
 public:
  // Makes "vaultmere-" and six random characters in `parent` (ending in "/"), or, when that is
  // empty, in the user's temporary folder (${TMPDIR:-/tmp}). Raises OsError with the cause (a
  // full disk, no permission) and the folder it could not make.
  static PrivateTempFolder Create(const std::string& parent = std::string());

  ~PrivateTempFolder();
  PrivateTempFolder(PrivateTempFolder&& other) noexcept : path_(std::move(other.path_)) {
    other.path_.clear();
  }
  PrivateTempFolder& operator=(PrivateTempFolder&&) = delete;
  PrivateTempFolder(const PrivateTempFolder&) = delete;

  // The folder, with a trailing "/".
  const std::string& path() const { return path_; }

 private:
  explicit PrivateTempFolder(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

}  // namespace vm::platform
