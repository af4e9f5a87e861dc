#include "stubs/common/engine_backend.h"

#include <cmath>

#include "base/exception.h"
#include "container/container.h"
#include "payload/payload.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "platform/output_file.h"
#include "platform/password.h"
#include "platform/paths.h"
#include "platform/shell_open.h"
#include "shredder/file_shredder.h"

namespace vm::stubs {

EngineBackend::EngineBackend(std::function<void()> pump) : pump_(std::move(pump)) {}

bool EngineBackend::CopyPayload(const std::string& programPath, const std::string& copyPath) {
  // The copy lives in the user's private temporary folder and takes its name only when whole;
  // a link planted at its name is replaced, never followed.
  platform::OutputFile copy = platform::OutputFile::Create(copyPath);
  if (!copy) throw Exception("Cannot create file " + copyPath + ".");
  if (!ExtractPayload(programPath, copy.file())) return false;
  if (!copy.Commit()) throw Exception("Cannot write file " + copyPath + ".");
  return true;
}

bool EngineBackend::FileExists(const std::string& path) {
  return platform::FileExists(path);
}

bool EngineBackend::FolderExists(const std::string& path) {
  return platform::IsFolder(path);
}

bool EngineBackend::CreateFolders(const std::string& path) {
  return platform::ForceDirectories(path);
}

bool EngineBackend::IsEncryptedFile(const std::string& path) {
  try {
    return ECLIsEncryptedFile(path);
  } catch (const Exception&) {
    return false;
  }
}

void EngineBackend::Decode(const std::string& source, const std::string& target,
                           const std::string& passwordText, const DecodeProgress& progress) {
  const std::vector<SecretBytes> candidates = platform::PasswordBytesForDecryption(passwordText);
  ECLDecompressAndDecryptHugeFileWithCandidates(
      source, target, candidates, [&](void*, double percent, bool& abort) {
        if (progress) progress(static_cast<int>(std::lround(percent)), abort);
      });
}

void EngineBackend::CopyFileTimes(const std::string& from, const std::string& to) {
  platform::CopyFileTimes(from, to);
}

bool EngineBackend::DeleteFile(const std::string& path) {
  if (!platform::FileExists(path)) return true;
  try {
    platform::ClearFileAttributes(path);
  } catch (const Exception&) {
    // Deleting needs the folder's permission, not the file's: try anyway.
  }
  return platform::DeleteFile(path) || !platform::FileExists(path);
}

bool EngineBackend::ShredFile(const std::string& path, const ShredProgress& progress) {
  // The application that had the file open may have taken away the write permission.
  if (platform::FileExists(path) && !platform::IsSymlink(path)) {
    try {
      platform::ClearFileAttributes(path);
    } catch (const Exception&) {
      // The shredder reports what keeps it from opening the file.
    }
  }
  TFileShredder shredder;
  shredder.SetSecurityLevel(slNormal);
  shredder.SetTimerInterval(250);
  shredder.SetPump(pump_);
  if (progress) {
    shredder.SetOnProgress(
        [&](TFileShredder*, TPromille permille, TMaxLoop, TMaxLoop) { progress(permille); });
  }
  return shredder.DeleteFile(path, false);
}

void EngineBackend::MarkTemporaryPlainFile(const std::string& path, bool live) {
  if (live) {
    platform::RecordTemporaryFile(path);
  } else {
    platform::ForgetTemporaryFile(path);
  }
}

void EngineBackend::OpenFile(const std::string& path) {
  platform::ShellOpen(path);
}

void EngineBackend::OpenFileAndWait(const std::string& path) {
  platform::ShellOpenAndWait(path, pump_);
}

}  // namespace vm::stubs
