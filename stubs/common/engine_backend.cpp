#include "stubs/common/engine_backend.h"

#include <cerrno>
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
#include "platform/shred_io.h"
#include "shredder/file_shredder.h"

namespace vm::stubs {
namespace {

// The stubs shred at the normal level, keeping the window alive and showing the progress.
void SetUpShredder(TFileShredder& shredder, const std::function<void()>& pump,
                   const ShredProgress& progress) {
  shredder.SetSecurityLevel(slNormal);
  shredder.SetTimerInterval(250);
  shredder.SetPump(pump);
  if (progress) {
    shredder.SetOnProgress(
        [progress](TFileShredder*, TPromille permille, TMaxLoop, TMaxLoop) { progress(permille); });
  }
}

// The passes over an open file, each write flushed to the disk before the next.
class OpenFileWriter : public TOverwriteWriter {
 public:
  explicit OpenFileWriter(platform::File& file) : file_(file) {}
  int WriteAt(int64_t offset, const void* data, std::size_t size) override {
    const auto length = static_cast<int64_t>(size);
    if (!file_.Seek(offset) || file_.Write(data, length) != length || !file_.Sync()) {
      return errno != 0 ? errno : EIO;
    }
    return 0;
  }

 private:
  platform::File& file_;
};

class EngineTemporaryPlainFile : public TemporaryPlainFile {
 public:
  EngineTemporaryPlainFile(platform::OutputFile output, std::function<void()> pump)
      : output_(std::move(output)), path_(output_.working_path()), pump_(std::move(pump)) {}
  // The OutputFile, never committed, discards itself: an unnamed file goes with its handle, a
  // named one is deleted and struck from the journal.
  const std::string& path() const override { return path_; }
  platform::File& file() { return output_.file(); }

  bool Shred(const ShredProgress& progress) override {
    if (!output_.valid()) return true;
    TFileShredder shredder;
    SetUpShredder(shredder, pump_, progress);
    bool destroyed = false;
    try {
      if (output_.named()) {
        destroyed = shredder.DeleteFile(path_);
      } else {
        OpenFileWriter writer(output_.file());
        destroyed = shredder.OverwriteUnnamedFile(writer, output_.file().Size()) &&
                    output_.file().Truncate(0);
      }
    } catch (const Exception&) {
      destroyed = false;
    }
    output_.Discard();
    return destroyed;
  }

 private:
  platform::OutputFile output_;
  std::string path_;
  std::function<void()> pump_;
};

}  // namespace

EngineBackend::EngineBackend(std::function<void()> pump) : pump_(std::move(pump)) {}

bool EngineBackend::CopyPayload(const std::string& programPath, const std::string& copyPath) {
  // The copy is never given its name: it stays an unnamed file of the user's private temporary
  // folder, which goes with the program however it ends (where the file system has no unnamed
  // files, a journaled temporary name that the next start removes). A link planted at its name
  // is never followed.
  payloadCopy_.Discard();
  payloadCopyName_ = copyPath;
  payloadCopy_ = platform::OutputFile::Create(copyPath);
  if (!payloadCopy_) throw Exception("Cannot create file " + copyPath + ".");
  return ExtractPayload(programPath, payloadCopy_.file());
}

const std::string& EngineBackend::Readable(const std::string& path) const {
  return payloadCopy_.valid() && path == payloadCopyName_ ? payloadCopy_.working_path() : path;
}

bool EngineBackend::FileExists(const std::string& path) {
  return platform::FileExists(Readable(path));
}

bool EngineBackend::FolderExists(const std::string& path) {
  return platform::IsFolder(path);
}

bool EngineBackend::CreateFolders(const std::string& path) {
  return platform::ForceDirectories(path);
}

bool EngineBackend::RemoveEmptyFolder(const std::string& path) {
  return platform::RemoveFolder(path);
}

bool EngineBackend::IsEncryptedFile(const std::string& path) {
  try {
    return ECLIsEncryptedFile(Readable(path));
  } catch (const Exception&) {
    return false;
  }
}

void EngineBackend::Decode(const std::string& source, const std::string& target,
                           const std::string& passwordText, const DecodeProgress& progress) {
  const std::vector<SecretBytes> candidates = platform::PasswordBytesForDecryption(passwordText);
  ECLDecompressAndDecryptHugeFileWithCandidates(
      Readable(source), target, candidates, [&](void*, double percent, bool& abort) {
        if (progress) progress(static_cast<int>(std::lround(percent)), abort);
      });
}

std::unique_ptr<TemporaryPlainFile> EngineBackend::DecodeToTemporary(
    const std::string& source, const std::string& folder, const std::string& name,
    const std::string& passwordText, const DecodeProgress& progress) {
  const std::string target = folder + name;
  platform::File container = platform::File::OpenRead(Readable(source));
  if (!container) throw Exception("Cannot open file " + source + ".");
  platform::OutputFile output = platform::OutputFile::Create(target, platform::OutputKind::kPlain);
  if (!output) throw Exception("Cannot create file " + target + ".");
  auto decrypted = std::make_unique<EngineTemporaryPlainFile>(std::move(output), pump_);
  platform::File& out = decrypted->file();
  const std::vector<SecretBytes> candidates = platform::PasswordBytesForDecryption(passwordText);
  try {
    const bool whole = ECLDecodeStream(
        container, container.Size(), source, candidates,
        [&](const uint8_t* data, int32_t size) {
          if (out.Write(data, size) != size) throw Exception("Cannot write file " + target + ".");
        },
        [&](int64_t done, int64_t total, bool& abort) {
          if (progress) progress(total > 0 ? static_cast<int>(done * 100 / total) : 0, abort);
        });
    if (!whole) throw Exception("Decoding of " + source + " stopped.");
  } catch (...) {
    // What a stopped or failed decode wrote is plain data too.
    decrypted->Shred(nullptr);
    throw;
  }
  return decrypted;
}

void EngineBackend::CopyFileTimes(const std::string& from, const std::string& to) {
  platform::CopyFileTimes(from, to);
}

bool EngineBackend::DeleteFile(const std::string& path) {
  if (payloadCopy_.valid() && path == payloadCopyName_) {
    payloadCopy_.Discard();
    return true;
  }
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
  SetUpShredder(shredder, pump_, progress);
  return shredder.DeleteFile(path, false);
}

void EngineBackend::OpenFile(const std::string& path) {
  throw Exception("No desktop to open " + path + " on.");
}

void EngineBackend::OpenFileAndWait(const std::string& path) {
  OpenFile(path);
}

}  // namespace vm::stubs
