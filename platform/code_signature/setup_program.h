// Windows only: a downloaded setup program, held open from the check of its code signature to
// its start, so that the file that starts is the file that was checked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vm::platform {

class SetupProgram {
 public:
  SetupProgram() = default;
  ~SetupProgram() { Close(); }
  SetupProgram(const SetupProgram&) = delete;
  SetupProgram& operator=(const SetupProgram&) = delete;

  // Opens `path` so that others may only read it: while it is open, nobody can write, replace,
  // rename or delete the file (nor rename a folder above it). False with the cause in `*error`.
  bool Open(const std::string& path, std::string* error);

  // The open file's Authenticode signature checked by the system (WinVerifyTrust): valid, up to
  // a trusted root, no certificate of the chain revoked (revocation checked for every one of
  // them, and a revocation state that cannot be learnt fails), then the common name of the
  // signing certificate's subject exactly `signerName`. False with the cause in `*error`.
  bool Verify(std::string_view signerName, std::string* error);

  // Starts the verified program (CreateProcessW, its own path and `arguments` on a command line
  // quoted as Windows programs read it, in this program's working folder) and lets go of it.
  // False with the cause in `*error`, also when Verify has not accepted it.
  bool Start(const std::vector<std::string>& arguments, std::string* error);

  const std::string& path() const { return path_; }
  bool verified() const { return verified_; }

  void Close();

 private:
  void* handle_ = nullptr;  // HANDLE; nullptr when closed
  std::string path_;
  bool verified_ = false;
};

}  // namespace vm::platform
