#include "app/batch_support.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "app/language.h"
#include "base/exception.h"
#include "payload/payload.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/output_file.h"
#include "platform/shred_io.h"

namespace vm {
namespace {

using platform::File;

// Enables cancelling again when a scope ends, however it ends.
class CancelDisabled {
 public:
  explicit CancelDisabled(TBatchView& view) : view_(view) { view_.EnableCancel(false); }
  ~CancelDisabled() { view_.EnableCancel(true); }
  CancelDisabled(const CancelDisabled&) = delete;
  CancelDisabled& operator=(const CancelDisabled&) = delete;

 private:
  TBatchView& view_;
};

void CopyWhole(const std::string& from, File& to, const std::string& toPath) {
  File source = File::OpenRead(from);
  if (!source) throw Exception("Cannot open " + from + ": " + platform::LastErrorMessage());
  std::string buffer(1 << 20, '\0');
  for (;;) {
    const int64_t got = source.Read(buffer.data(), static_cast<int64_t>(buffer.size()));
    if (got < 0) throw Exception("Cannot read " + from + ": " + platform::LastErrorMessage());
    if (got == 0) break;
    if (to.Write(buffer.data(), got) != got) {
      throw Exception("Cannot write " + toPath + ": " + platform::LastErrorMessage());
    }
  }
}

}  // namespace

TECLProgressEvent MakeBatchProgressCallback(TBatchView& view, const TBatchState& state,
                                            const int& totalOffset, const int& totalMaximum) {
  return [&view, &state, &totalOffset, &totalMaximum](void*, double percent, bool& abort) {
    const int position = static_cast<int>(std::lround(percent));
    view.SetFileProgress(position, 100);
    if (totalOffset != 0) view.SetTotalProgress(position + totalOffset, totalMaximum);
    view.Pump();
    if (state.EncryptionCancelled || state.DecryptionCancelled) abort = true;
  };
}

bool ShredInBatch(const std::string& path, TSecurityLevel level, const std::string& statusText,
                  TBatchView& view, TBatchState& state, const platform::EntryInfo* expected) {
  // Checked before the permissions change, which the other names share.
  if (const auto entry = platform::LookUpEntry(path); entry && entry->links > 1) {
    throw platform::FileHasOtherLinks(path);
  }
  view.SetStatusText(statusText, TStatusFit::kAsIs);
  state.CurrentProgressBar = pbFile;
  CancelDisabled noCancel(view);
  platform::ClearFileAttributes(path);
  view.SetFileProgress(0, 100);
  TFileShredder shredder;
  shredder.SetSecurityLevel(level);
  shredder.SetTimerInterval(250);
  shredder.SetPump([&view] { view.Pump(); });
  shredder.SetOnProgress([&view, &state](TFileShredder*, TPromille progress, TMaxLoop, TMaxLoop) {
    if (state.CurrentProgressBar == pbFile) {
      view.SetFileProgress(progress / 10, 100);
    } else {
      view.SetTotalProgress(progress / 10, 100);
    }
    view.Pump();
  });
  return shredder.DeleteFile(path, false, expected);
}

void VerifyContainer(const std::string& container, const std::string& original,
                     const std::string& password, const TECLProgressEvent& progress) {
  File plain = File::OpenRead(original);
  if (!plain) throw Exception("Cannot open " + original + ": " + platform::LastErrorMessage());
  const Exception differs("The encrypted file " + container + " does not decode to " + original);
  std::vector<uint8_t> expected;
  const auto compare = [&](const uint8_t* data, int32_t size) {
    expected.resize(static_cast<size_t>(size));
    if (plain.Read(expected.data(), size) != size ||
        std::memcmp(expected.data(), data, static_cast<size_t>(size)) != 0) {
      throw differs;
    }
  };
  if (!ECLDecodeHugeFileTo(container, password, compare, progress)) {
    throw Exception("The check of " + container + " was stopped");
  }
  uint8_t more;
  if (plain.Read(&more, 1) != 0) throw differs;
}

void FlushToDisk(const std::string& path, bool dataOnDisk) {
  const auto flushData = [&path] {
    File file = File::OpenRead(path, false);
    return file && file.Sync();
  };
  if (!(dataOnDisk || flushData()) || !platform::SyncParentFolder(path)) {
    throw Exception("Cannot flush " + path + " to the disk: " + platform::LastErrorMessage());
  }
}

void MakeSelfExtractingProgram(const std::string& stubPath, const std::string& containerPath,
                               const std::string& programPath) {
  platform::OutputFile program = platform::OutputFile::Create(programPath);
  if (!program) {
    throw Exception("Cannot create " + programPath + ": " + platform::LastErrorMessage());
  }
  CopyWhole(stubPath, program.file(), programPath);
  File container = File::OpenRead(containerPath);
  if (!container) {
    throw Exception("Cannot open " + containerPath + ": " + platform::LastErrorMessage());
  }
  AppendPayload(program.file(), programPath, container);
  // The container's permissions, and its owner may run it.
  if (!program.SetMode(container.Permissions() | 0100) || !program.Commit()) {
    throw Exception("Cannot write " + programPath + ": " + platform::LastErrorMessage());
  }
}

const char* BatchTextKey(TBatchText text) {
  switch (text) {
    case TBatchText::kPasswordNotRepresentable:
      return "PasswordNotRepresentable";
    case TBatchText::kPayloadTooLarge:
      return "PayloadTooLarge";
    case TBatchText::kArchiveStubMissing:
      return "ArchiveStubMissing";
    case TBatchText::kSfxStubMissing:
      return "SfxStubMissing";
    case TBatchText::kProgramNotMade:
      return "ProgramNotMade";
    case TBatchText::kOutputOfEarlierRow:
      return "OutputOfEarlierRow";
    case TBatchText::kNotVerified:
      return "NotVerified";
    case TBatchText::kOtherLinksKeepPlainData:
      return "OtherLinksKeepPlainData";
    case TBatchText::kInUseByOtherRun:
      return "InUseByOtherRun";
    case TBatchText::kShredIncomplete:
      return "ShredIncomplete";
    case TBatchText::kChangedWhileEncrypted:
      return "ChangedWhileEncrypted";
    case TBatchText::kShredOriginalsQuestion:
      return "ShredOriginalsQuestion";
    case TBatchText::kEncryptingFile:
      return "EncryptingFile";
    case TBatchText::kVerifyingFile:
      return "VerifyingFile";
    case TBatchText::kDecryptingFile:
      return "DecryptingFile";
  }
  return "";
}

std::string BatchText(const Language& language, TBatchText text) {
  return language.BatchText(BatchTextKey(text));
}

}  // namespace vm
