#include "app/decryption_batch.h"

#include <exception>
#include <string>

#include "app/batch_run.h"
#include "app/batch_support.h"
#include "app/copy_layout.h"
#include "app/language.h"
#include "container/container.h"
#include "container/format.h"
#include "payload/payload_names.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "platform/password.h"
#include "platform/paths.h"
#include "platform/shell_open.h"
#include "sealed/password_key.h"

namespace vm {
namespace {

enum class Step { kGoOn, kStop };

class DecryptionRun : public TBatchRun {
 public:
  DecryptionRun(const TDecryptionOptions& options, TBatchView& view, TBatchState& state,
                const Language& language)
      : TBatchRun(view, state, language, state.DecryptionCancelled),
        options_(options),
        copies_(options.Files, options.OutputDir) {}

  TBatchResult Run() {
    Begin(static_cast<int>(options_.Files.size()));
    try {
      view_.SetSummaryText(S(22) + std::to_string(rows_) + S(23));
      view_.Pump();
      candidates_ = platform::PasswordBytesForDecryption(options_.Password.str());
      if (!options_.DecryptOriginals && !platform::IsFolder(options_.OutputDir)) {
        platform::ForceDirectories(options_.OutputDir);
      }
      for (const TFileEntry& row : options_.Files) {
        view_.SetSummaryText(S(24) + std::to_string(rows_) + S(25));
        if (state_.DecryptionCancelled) break;
        state_.ErrorOccured = false;
        const std::string source = row.FullPath();
        if (!platform::IsRegularFile(source)) {
          view_.RowPassedOver(source, TPassedOver::kMissing);
        } else if (Row(row, source) == Step::kStop) {
          return Stop();
        }
        ++result_.Position;
        view_.SetTotalProgress(result_.Position, totalMaximum_);
        view_.SetSummaryText(S(39) + std::to_string(result_.Done) + S(40) + std::to_string(rows_) +
                             S(41));
        view_.Pump();
      }
      return EndOfRun(S(42), S(26));
    } catch (const std::exception& e) {
      // Nothing above is expected to raise; should it, the run still ends cleanly.
      view_.Warn(e.what(), false);
      return Stop();
    }
  }

 private:
  Step Row(const TFileEntry& row, const std::string& source) {
    StatusOfFile(TBatchText::kDecryptingFile, source);
    // A name of four characters or fewer leaves no name to decrypt to.
    const std::string name = CutLastFour(row.Name);
    if (name.empty()) return Step::kGoOn;
    const std::string output = options_.DecryptOriginals
                                   ? row.Folder + name
                                   : copies_.MadeFolderFor(row) + name;
    if (OutputWrittenEarlier(output, source)) return Step::kGoOn;
    std::vector<platform::PathLock> locks;
    if (!LockRow(source, {source, output}, locks)) return Step::kGoOn;
    // Another run may have finished with the file while this one waited for its turn.
    if (!platform::IsRegularFile(source)) {
      view_.RowPassedOver(source, TPassedOver::kMissing);
      return Step::kGoOn;
    }
    if (platform::FileExists(output) &&
        !view_.Confirm(S(27) + CR + CR + output + CR + CR + S(28) + CR + S(29))) {
      return Step::kStop;
    }
    platform::FileTimes times;
    try {
      // Taken before the container is read, which may move its access time.
      times = platform::GetFileTimes(source);
      if (!ECLIsEncryptedFile(source)) {
        view_.RowPassedOver(source, TPassedOver::kNotEncrypted);
        return Step::kGoOn;
      }
      ECLDecompressAndDecryptHugeFileWithCandidates(source, output, candidates_, progress_);
    } catch (const std::exception& e) {
      if (dynamic_cast<const format::EPasswordRefused*>(&e)) ++result_.PasswordRefused;
      if (!view_.Confirm(S(32) + CR + CR + source + CR + CR + S(33) + CR + CR + S(34) + CR + S(35) +
                         CR + CR + e.what())) {
        ++result_.Failed;
        return Step::kStop;
      }
      state_.ErrorOccured = true;
      ++result_.Failed;
    }
    try {
      if (state_.ErrorOccured || !platform::FileExists(output) || ECLIsEncryptedFile(output)) {
        NoteRowCut();
        return Step::kGoOn;
      }
      NoteOutput(output, source);
      platform::SetFileTimes(output, times);
      view_.Pump();
      ++result_.Done;
      if (options_.OpenAfter) {
        if (options_.DeleteAfterAccess && !options_.DecryptOriginals) {
          platform::ShellOpenAndWait(
              output, [this] { view_.Pump(); }, options_.WaitTiming);
          try {
            ShredInBatch(output, options_.ShredLevel, ShredStatus(), view_, state_);
          } catch (const TShredIncomplete& e) {
            WarnShredIncomplete(output, e);
          }
        } else {
          platform::ShellOpen(output);
        }
      }
      if (options_.DecryptOriginals) {
        // The plain file must be on the disk before the container goes.
        FlushToDisk(output);
        platform::ClearFileAttributes(source);
        platform::DeleteFile(source);
      }
    } catch (const std::exception& e) {
      FailRowAfterOutput(source, e.what());
    }
    return Step::kGoOn;
  }

  std::string ShredStatus() const {
    return TBatchRun::ShredStatus(options_.ShredLevel, 36, 37, 38);
  }

  const TDecryptionOptions& options_;
  const TCopyLayout copies_;
  std::vector<SecretBytes> candidates_;
};

}  // namespace

TBatchResult RunDecryptionBatch(const TDecryptionOptions& options, TBatchView& view,
                                TBatchState& state, const Language& language) {
  const sealed::PasswordKeyCache::Run keys;
  const platform::PathLock::Session locks;
  return DecryptionRun(options, view, state, language).Run();
}

}  // namespace vm
