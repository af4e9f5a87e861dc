// The StubEngine of the shipped programs: the payload reader, the container decoder, the
// platform's file services and opener, and the shredder at its normal level.
#pragma once

#include <functional>

#include "platform/output_file.h"
#include "stubs/common/stub_engine.h"

namespace vm::stubs {

class EngineBackend : public StubEngine {
 public:
  // `pump` keeps the window alive during secure deletion and while waiting for an opened
  // program; it may be empty.
  explicit EngineBackend(std::function<void()> pump);

  bool CopyPayload(const std::string& programPath, const std::string& copyPath) override;
  bool FileExists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  bool CreateFolders(const std::string& path) override;
  bool RemoveEmptyFolder(const std::string& path) override;
  bool IsEncryptedFile(const std::string& path) override;
  void Decode(const std::string& source, const std::string& target, const std::string& passwordText,
              const DecodeProgress& progress) override;
  std::unique_ptr<TemporaryPlainFile> DecodeToTemporary(const std::string& source,
                                                        const std::string& folder,
                                                        const std::string& name,
                                                        const std::string& passwordText,
                                                        const DecodeProgress& progress) override;
  void CopyFileTimes(const std::string& from, const std::string& to) override;
  bool DeleteFile(const std::string& path) override;
  bool ShredFile(const std::string& path, const ShredProgress& progress) override;
  // Without a desktop there is no application to open a file with: both raise vm::Exception.
  // DesktopEngine (desktop_engine.h) opens files on the desktop.
  void OpenFile(const std::string& path) override;
  void OpenFileAndWait(const std::string& path) override;

 protected:
  const std::function<void()>& pump() const { return pump_; }

 private:
  // The path that reads `path`: the payload copy, which has no name, is answered for under the
  // name it would have.
  const std::string& Readable(const std::string& path) const;

  std::function<void()> pump_;
  platform::OutputFile payloadCopy_;  // never committed
  std::string payloadCopyName_;
};

}  // namespace vm::stubs
